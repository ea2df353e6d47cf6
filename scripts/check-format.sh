#!/usr/bin/env bash
# Fails when a C++ source of the project differs from what clang-format makes
# of it with the project's .clang-format. The formatter's output changes from
# one major version to the next, so the check insists on the version that
# scripts/bootstrap.sh installs.
#   scripts/check-format.sh          check, list the files that differ
#   scripts/check-format.sh --fix    reformat them in place
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
want=14
formatter=$(command -v "clang-format-$want" || command -v clang-format || true)
if [ -z "$formatter" ]; then
  echo "check-format: clang-format $want is not installed (scripts/bootstrap.sh installs it)" >&2
  exit 2
fi
version=$("$formatter" --version | sed -n 's/.*version \([0-9]*\)\..*/\1/p')
if [ "$version" != "$want" ]; then
  echo "check-format: $formatter is version $version, the project is formatted with $want" >&2
  exit 2
fi

# The golden files are generated text, compared byte for byte: not ours to format.
mapfile -t files < <(git ls-files '*.cpp' '*.h' ':!tests/generator/golden/')
if [ "${1:-}" = "--fix" ]; then
  "$formatter" -i "${files[@]}"
  exit 0
fi
differ=()
for f in "${files[@]}"; do
  "$formatter" --dry-run -Werror "$f" > /dev/null 2>&1 || differ+=("$f")
done
if [ ${#differ[@]} -gt 0 ]; then
  echo "check-format: ${#differ[@]} of ${#files[@]} sources are not formatted; run scripts/check-format.sh --fix" >&2
  printf '  %s\n' "${differ[@]}" >&2
  exit 1
fi
echo "check-format: all ${#files[@]} sources are formatted"
