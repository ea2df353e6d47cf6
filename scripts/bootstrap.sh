#!/usr/bin/env bash
# Installs every Debian package the project needs (only those missing),
# then configures and builds the given build folders.
#   scripts/bootstrap.sh [plain|sanitize]...   (default: plain)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libgtest-dev libgmock-dev nlohmann-json3-dev
  unixodbc unixodbc-dev odbcinst
  mariadb-server mariadb-client odbc-mariadb
  xvfb xauth fonts-dejavu-core openbox
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "bootstrap: installing ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

configs=("$@")
[ ${#configs[@]} -gt 0 ] || configs=(plain)
for c in "${configs[@]}"; do
  case "$c" in
    plain) dir="$top/build"; flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
    sanitize) dir="$top/build-sanitize"; flags=(-DCMAKE_BUILD_TYPE=Debug -DQUORVANE_SANITIZE=ON) ;;
    *) echo "bootstrap: unknown configuration $c" >&2; exit 2 ;;
  esac
  cmake -S "$top" -B "$dir" -G Ninja "${flags[@]}" > /dev/null
  cmake --build "$dir"
done
