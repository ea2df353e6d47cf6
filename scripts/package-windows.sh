#!/usr/bin/env bash
# Makes quorvane-gen-VERSION-win64.zip: quorvane-gen.exe, the MinGW runtime
# DLLs it loads, the README and the licence, in one folder of that name.
# Then checks it as a user would meet it: unpacked into an empty folder, the
# program runs `quorvane-gen.exe --version` under Wine in a new, clean
# prefix, with nothing of the build on the DLL search path.
#   scripts/package-windows.sh [BUILD-FOLDER]
# Without a folder, build-windows-package/ is configured and built (Release,
# no tests). Prints the path of the zip last.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
triplet=x86_64-w64-mingw32
if [ $# -gt 0 ]; then
    build=$(cd "$1" && pwd)
else
    "$top/scripts/bootstrap.sh" windows-package
    build="$top/build-windows-package"
fi
exe="$build/tools/quorvane-gen.exe"
[ -f "$exe" ] || { echo "package-windows: no $exe; build it first" >&2; exit 1; }
version=$(sed -n 's/.*kQuorvaneVersion = "\(.*\)";/\1/p' "$build/model/generated/Version.h")
name="quorvane-gen-$version-win64"
stage=$(mktemp -d)
check=$(mktemp -d)
trap 'rm -rf "$stage" "$check"' EXIT
mkdir "$stage/$name"

# The program without its debugging information.
"$triplet-strip" -o "$stage/$name/quorvane-gen.exe" "$exe"

# Every DLL it loads, directly or through another, that the MinGW tree has;
# the system's own (KERNEL32, ODBC32, msvcrt, ...) are not shipped.
gcc_dir=$(dirname "$("$triplet-g++-posix" -print-libgcc-file-name)")
search=("$gcc_dir" "/usr/$triplet/lib")
queue=("$stage/$name/quorvane-gen.exe")
while [ ${#queue[@]} -gt 0 ]; do
    file=${queue[0]}
    queue=("${queue[@]:1}")
    for dll in $("$triplet-objdump" -p "$file" | sed -n 's/^\s*DLL Name: //p'); do
        [ -e "$stage/$name/$dll" ] && continue
        for dir in "${search[@]}"; do
            if [ -f "$dir/$dll" ]; then
                "$triplet-strip" --strip-unneeded -o "$stage/$name/$dll" "$dir/$dll"
                queue+=("$stage/$name/$dll")
                break
            fi
        done
    done
done
cp "$top/README.md" "$stage/$name/README.md"
cp "$top/LICENSE" "$stage/$name/LICENSE.txt"
zip="$build/$name.zip"
rm -f "$zip"
(cd "$stage" && zip -q -r -X "$zip" "$name")
echo "== $name.zip"
unzip -l "$zip" | sed -n '4,$p'

# The check: a clean prefix, the zip's folder and nothing else.
echo "== quorvane-gen.exe --version under Wine, clean prefix"
(cd "$check" && unzip -q "$zip")
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64)
server=$(dirname "$wine")/wineserver
[ -x "$server" ] || server=$(command -v wineserver)
export WINEPREFIX="$check/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"
unset WINEPATH
said=$(cd "$check/$name" && "$wine" ./quorvane-gen.exe --version </dev/null 2>"$check/wine.log") ||
    said="failed: $?"
"$server" -k 2>/dev/null || true
said=${said%$'\r'}
if [ "$said" != "quorvane-gen $version" ]; then
    echo "package-windows: the unpacked program said: $said" >&2
    cat "$check/wine.log" >&2
    exit 1
fi
echo "$said"
echo "$zip"
