#!/usr/bin/env bash
# Installs the build folder into a fresh temporary DESTDIR, as a packager
# would, and checks one side of the result with the desktop's own tools.
#   check-install.sh CHECK BUILD_DIR PREFIX VERSION
# CHECK: files | desktop-entry | metainfo | manual-page | versions
set -euo pipefail
check=$1 build=$2 prefix=$3 version=$4
here=$(cd "$(dirname "$0")" && pwd)

dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT
DESTDIR="$dest" cmake --install "$build" > "$dest.log" 2>&1 || { cat "$dest.log"; rm -f "$dest.log"; exit 1; }
rm -f "$dest.log"
root="$dest$prefix"

fail() { echo "FAIL: $*" >&2; exit 1; }

case "$check" in
files)
  outside=$(cd "$dest" && find . ! -type d | sed 's|^\.||' | grep -v "^$prefix/" || true)
  [ -z "$outside" ] || fail "installed outside $prefix: $outside"
  actual=$(cd "$root" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)
  expected=$(LC_ALL=C sort "$here/installed-files.txt")
  [ "$actual" = "$expected" ] || fail "installed files differ:
$(diff <(echo "$expected") <(echo "$actual") || true)"
  for program in quorvane quorvane-gen; do
    [ -x "$root/bin/$program" ] || fail "$program is not executable"
  done
  # The hicolor picture is what its folder says: a 64 x 64 PNG.
  png="$root/share/icons/hicolor/64x64/apps/quorvane.png"
  [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "not a PNG: $png"
  size=$(od -An -tu1 -j 16 -N 8 "$png" | awk '{print $3 * 256 + $4 "x" $7 * 256 + $8}')
  [ "$size" = 64x64 ] || fail "the 64x64 icon is $size"
  grep -q "^Files: \*" "$root/share/doc/quorvane/copyright" || fail "copyright has no Files paragraph"
  grep -q "^License: Expat" "$root/share/doc/quorvane/copyright" || fail "copyright names no licence"
  ;;
desktop-entry)
  entry="$root/share/applications/quorvane.desktop"
  out=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $out"
  [ -z "$out" ] || fail "desktop-file-validate: $out"
  grep -qx "Categories=Development;Database;" "$entry" || fail "categories: $(grep ^Categories "$entry")"
  exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
  [ -x "$root/bin/$exec_name" ] || fail "Exec=$exec_name is not an installed program"
  icon=$(sed -n 's/^Icon=//p' "$entry")
  [ -f "$root/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "Icon=$icon has no SVG"
  [ -f "$root/share/icons/hicolor/64x64/apps/$icon.png" ] || fail "Icon=$icon has no PNG"
  ;;
metainfo)
  metainfo=$(ls "$root"/share/metainfo/*.metainfo.xml)
  out=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate: $out"
  grep -q "<launchable type=\"desktop-id\">quorvane.desktop</launchable>" "$metainfo" \
    || fail "the metainfo does not launch quorvane.desktop"
  grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo's release is not $version"
  grep -q "<screenshot type=\"default\">" "$metainfo" || fail "the metainfo shows no screenshot"
  ;;
manual-page)
  for program in quorvane quorvane-gen; do
    page="$root/share/man/man1/$program.1.gz"
    err=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 > "$dest/page.txt") \
      || fail "man -l $program: $err"
    [ -z "$err" ] || fail "man -l $program warns: $err"
    for text in "SYNOPSIS" "--help" "--version" "$program $version"; do
      grep -qF -- "$text" "$dest/page.txt" || fail "the manual page of $program lacks \"$text\""
    done
  done
  grep -qF -- "--connect STRING" "$dest/page.txt" || fail "quorvane-gen's options are not in its page"
  ;;
versions)
  for program in quorvane quorvane-gen; do
    out=$(env -u DISPLAY -u QT_QPA_PLATFORM "$root/bin/$program" --version)
    [ "$out" = "$program $version" ] || fail "$program --version printed \"$out\", not \"$program $version\""
  done
  ;;
*) fail "unknown check $check" ;;
esac
echo "ok: $check"
