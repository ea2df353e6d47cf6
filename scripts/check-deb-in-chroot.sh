#!/usr/bin/env bash
# Tries the Debian package on a clean Debian 12: makes a minimal system with
# debootstrap (from the mirror this machine's apt uses), installs the .deb
# there with apt-get (dependencies and recommendations from the archive),
# then runs quorvane-gen --version and starts quorvane offscreen. Not part of
# the test suite: it needs root, the network and a few minutes.
#   scripts/check-deb-in-chroot.sh [DEB] [--keep]
# DEB defaults to build-package/quorvane_*.deb (scripts/package.sh).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
deb="" keep=no
for arg in "$@"; do
  case "$arg" in
    --keep) keep=yes ;;
    *) deb=$arg ;;
  esac
done
[ -n "$deb" ] || deb=$(ls "$top"/build-package/quorvane_*.deb 2>/dev/null | head -n 1)
[ -f "$deb" ] || { echo "no package: run scripts/package.sh first" >&2; exit 2; }
[ "$(id -u)" -eq 0 ] || { echo "debootstrap and chroot need root" >&2; exit 2; }
command -v debootstrap >/dev/null || "$top/scripts/bootstrap.sh" >/dev/null

# The first bookworm mirror of apt's own sources: one-line ("deb URI
# bookworm ...") or deb822 stanzas ("URIs:" with "Suites: bookworm ...").
find_mirror() {
  local files=()
  [ -f /etc/apt/sources.list ] && files+=(/etc/apt/sources.list)
  for f in /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && files+=("$f")
  done
  [ ${#files[@]} -gt 0 ] || return 0
  awk '
    /^[ \t]*deb[ \t]/ {
      sub(/\[[^]]*\][ \t]*/, "")
      if ($3 == "bookworm") { print $2; exit }
    }
    /^[ \t]*$/ { uris = ""; suites = ""; types = "" }
    /^Types:/ { types = $0 }
    /^URIs:/ { uris = $2 }
    /^Suites:/ { suites = " " $0 " " }
    uris != "" && suites ~ / bookworm / && types ~ /[ \t]deb([ \t]|$)/ { print uris; exit }
  ' "${files[@]}"
}
mirror=$(find_mirror)
[ -n "$mirror" ] || { echo "no bookworm mirror in apt's sources" >&2; exit 2; }
# The mirror's address stays out of what this script prints (apt also
# writes it into file names, with underscores for the slashes).
host=${mirror#*://}
host=${host%%/*}
redact() { sed -u -e "s|${mirror%/}|<mirror>|g" -e "s|${host}|<mirror>|g"; }

root=$(mktemp -d /tmp/quorvane-chroot-XXXXXX)
chmod 755 "$root" # apt's download user must reach its folders inside
cleanup() {
  umount "$root/dev/pts" 2>/dev/null || true
  umount "$root/dev" 2>/dev/null || true
  umount "$root/proc" 2>/dev/null || true
  if [ "$keep" = yes ]; then echo "kept $root"; else rm -rf --one-file-system "$root"; fi
}
trap cleanup EXIT
in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }

echo "== debootstrap --variant=minbase bookworm $root <apt's mirror>"
debootstrap --variant=minbase bookworm "$root" "$mirror" > "$root.debootstrap.log" 2>&1 \
  || { redact < "$root.debootstrap.log" | tail -20; rm -f "$root.debootstrap.log"; exit 1; }
rm -f "$root.debootstrap.log"
grep PRETTY_NAME "$root/etc/os-release"
mount -t proc proc "$root/proc"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/tmp/"
name=$(basename "$deb")

echo "== apt-get install ./$name"
in_root apt-get update -qq 2>&1 | redact
in_root sh -c "cd /tmp && DEBIAN_FRONTEND=noninteractive apt-get install -y ./$name" 2>&1 \
  | redact | grep -v -e '^Get:' -e '^Selecting previously' -e '^Preparing to unpack' -e '^Unpacking' \
                   -e '^(Reading database' -e '^Setting up' -e '^Processing triggers' || true
in_root dpkg-query -W -f='installed: ${Package} ${Version} ${Status}\n' quorvane

echo "== quorvane-gen --version"
in_root quorvane-gen --version
echo "== quorvane --version"
in_root quorvane --version
echo "== libraries of quorvane and quorvane-gen that are not found"
missing=$(in_root ldd /usr/bin/quorvane /usr/bin/quorvane-gen | grep "not found" || true)
echo "${missing:-none}"
echo "== ODBC drivers registered"
in_root odbcinst -q -d || true

echo "== QT_QPA_PLATFORM=offscreen timeout 5 quorvane"
set +e
install -d -m 700 "$root/run/user/0"
in_root env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=/run/user/0 timeout 5 quorvane > "$root/tmp/start.log" 2>&1
status=$?
set -e
cat "$root/tmp/start.log"
echo "exit status $status (124: still running when the timeout ended it)"
problems=$(grep -i -e "error while loading shared libraries" -e "could not load the qt platform plugin" \
                   -e "cannot open shared object" "$root/tmp/start.log" || true)
if [ "$status" -ne 124 ] || [ -n "$problems" ] || [ -n "$missing" ]; then
  echo "FAIL: quorvane did not start cleanly" >&2
  exit 1
fi
echo "ok: installed and started on a clean Debian 12"
