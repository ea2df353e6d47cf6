#!/usr/bin/env bash
# Builds the Debian package (CPack's DEB generator, dependencies from
# dpkg-shlibdeps) in build-package/ and checks it with lintian, which must
# report no errors; its warnings are shown.
#   scripts/package.sh      prints the path of the .deb last
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/bootstrap.sh" package
build="$top/build-package"
rm -f "$build"/quorvane_*.deb
(cd "$build" && cpack -G DEB) > "$build/cpack.log" 2>&1 || { cat "$build/cpack.log"; exit 1; }
deb=$(ls "$build"/quorvane_*.deb)
dpkg-deb --info "$deb" | sed -n '/Package:/,$p'
echo "== lintian"
lintian --fail-on error --display-info "$deb"
echo "lintian: no errors"
echo "$deb"
