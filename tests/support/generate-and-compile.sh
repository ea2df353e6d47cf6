#!/usr/bin/env bash
# Generates classes with quorvane-gen and checks that each pair compiles
# (compile-generated.sh beside this script).
#
#   generate-and-compile.sh QUORVANE_GEN --table FILE.json...
#       one class for each table description;
#   generate-and-compile.sh QUORVANE_GEN --connect STRING [--execute]
#       one class for every procedure the data source lists, each after a
#       trial execution with --execute (a procedure whose trial execution
#       fails is generated from its catalog rows alone).
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
gen="$1"; mode="$2"; shift 2
work=$(mktemp -d /tmp/quorvane-compile-XXXXXX)
trap 'rm -rf "$work"' EXIT
settings="$work/settings.ini"
n=0
files=()

generate() { # folder, then the source options
  local dir="$1"; shift
  mkdir -p "$dir"
  n=$((n + 1))
  if ! "$gen" "$@" --class "CGenerated$n" --dir "$dir" --yes --settings "$settings" \
       2>"$work/err"; then
    return 1
  fi
  files+=("$dir/Generated$n.cpp")
}

case "$mode" in
  --table)
    for table in "$@"; do
      generate "$work/$n" --table "$table" || { cat "$work/err" >&2; exit 1; }
    done
    ;;
  --connect)
    connect="$1"; shift
    execute=("$@")
    if ! "$gen" --connect "$connect" --list --settings "$settings" >"$work/names" 2>"$work/err"; then
      cat "$work/err" >&2; exit 1
    fi
    while IFS= read -r name; do
      generate "$work/$n" --connect "$connect" --procedure "$name" "${execute[@]}" ||
        generate "$work/$n" --connect "$connect" --procedure "$name" ||
        { echo "generate-and-compile: $name:" >&2; cat "$work/err" >&2; exit 1; }
    done <"$work/names"
    ;;
  *) echo "usage: $0 QUORVANE_GEN --table FILE.json... | --connect STRING [--execute]" >&2; exit 2 ;;
esac
[ ${#files[@]} -gt 0 ] || { echo "generate-and-compile: nothing was generated" >&2; exit 1; }
echo "generate-and-compile: ${#files[@]} classes"
"$here/compile-generated.sh" "${files[@]}"
