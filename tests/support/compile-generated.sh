#!/usr/bin/env bash
# Checks that generated implementation files, each with the header it
# includes from its own folder, compile: g++ -fsyntax-only against the
# stand-in StdAfx.h beside this script, once with _DEBUG (the diagnostics
# block) and once without.
#
#   tests/support/compile-generated.sh [-DNAME=VALUE]... FILE.cpp...
#
# -D options go to the compiler (a member type the project would declare,
# such as -DCMoney=double). Exits 0 when every file compiles; otherwise
# prints the compiler's output and exits 1.
set -uo pipefail
standin="$(cd "$(dirname "$0")" && pwd)/standin"
defines=()
files=()
for a in "$@"; do
  case "$a" in
    -D*) defines+=("$a") ;;
    *) files+=("$a") ;;
  esac
done
if [ ${#files[@]} -eq 0 ]; then
  echo "usage: $0 [-DNAME=VALUE]... FILE.cpp..." >&2
  exit 2
fi
status=0
for f in "${files[@]}"; do
  for debug in -D_DEBUG -U_DEBUG; do
    if ! out=$(g++ -std=c++17 -fsyntax-only -Wall -Werror=return-type -x c++ \
                 -I "$standin" "$debug" "${defines[@]}" "$f" 2>&1); then
      echo "compile-generated: $f ($debug) does not compile:" >&2
      echo "$out" >&2
      status=1
      break
    fi
  done
done
exit $status
