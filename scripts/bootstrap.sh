#!/usr/bin/env bash
# Installs every Debian package the project needs (only those missing),
# then configures and builds the given build folders.
#   scripts/bootstrap.sh [plain|sanitize|package|windows|windows-package]...
#                                                      (default: plain)
# package: build-package/, only the programs, installed under /usr, with
# Debian's build flags (scripts/package.sh makes the .deb from it).
# windows: build-windows/, the core and quorvane-gen for Windows (MinGW-w64)
# with their tests, which run under Wine; windows-package: the same in
# build-windows-package/ without tests (scripts/package-windows.sh).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

packages=(
  g++ cmake ninja-build pkg-config git clang libclang-rt-14-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev
  libgtest-dev libgmock-dev nlohmann-json3-dev
  unixodbc unixodbc-dev odbcinst
  mariadb-server mariadb-client odbc-mariadb python3 tdsodbc
  xvfb xauth fonts-dejavu-core openbox
  desktop-file-utils appstream help2man man-db librsvg2-bin
  dpkg-dev lintian debootstrap clang-format-14
)

# The Windows build's compiler, Wine to run its tests, zip for its package.
for c in "$@"; do
  case "$c" in
    windows | windows-package) packages+=(g++-mingw-w64-x86-64 wine64 zip unzip) ;;
  esac
done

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
    package)
      dir="$top/build-package"
      export DEB_BUILD_MAINT_OPTIONS=hardening=+all
      flags=(-DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr -DQUORVANE_BUILD_TESTS=OFF
             "-DCMAKE_C_FLAGS=$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
             "-DCMAKE_CXX_FLAGS=$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)")
      for kind in EXE SHARED MODULE; do
        flags+=("-DCMAKE_${kind}_LINKER_FLAGS=$(dpkg-buildflags --get LDFLAGS)")
      done
      ;;
    windows) dir="$top/build-windows"
      flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_TOOLCHAIN_FILE=$top/cmake/mingw-w64.cmake") ;;
    windows-package) dir="$top/build-windows-package"
      flags=(-DCMAKE_BUILD_TYPE=Release -DQUORVANE_BUILD_TESTS=OFF
             "-DCMAKE_TOOLCHAIN_FILE=$top/cmake/mingw-w64.cmake") ;;
    *) echo "bootstrap: unknown configuration $c" >&2; exit 2 ;;
  esac
  cmake -S "$top" -B "$dir" -G Ninja "${flags[@]}" > /dev/null
  cmake --build "$dir"
done
