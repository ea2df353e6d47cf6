#!/usr/bin/env bash
# Builds Quorvane and runs it on a sample. Until the window is in place this
# runs the headless generator on the sample description in samples/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/bootstrap.sh" plain
out=$(mktemp -d)
"$top/build/tools/quorvane-gen" --table "$top/samples/orders_get.json" --class COrdersGet \
  --dir "$out" --yes
echo "Generated into $out:"
ls -l "$out"
