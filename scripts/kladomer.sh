#!/bin/sh
# Builds Kladomer and either starts the window program, runs every test or
# makes the Debian package.
#   scripts/kladomer.sh run      build, then start the program
#   scripts/kladomer.sh test     build, then run all tests headless
#   scripts/kladomer.sh package  build, then make kladomer_<version>_<arch>.deb
#                                in the top folder of the source
# Debian packages that are missing are installed first (apt-get, as root or
# through sudo).
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
action=${1:-run}

packages="cmake ninja-build g++ qt6-base-dev libqt6printsupport6 qt6-qpa-plugins \
libgtest-dev libgmock-dev libbenchmark-dev poppler-utils xdg-utils fonts-dejavu-core locales \
xvfb xauth libproj-dev proj-bin qt6-translations-l10n \
dpkg-dev file desktop-file-utils appstream man-db groff-base gdal-bin python3-shapely time"

missing=""
for p in $packages; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
if [ -n "$missing" ]; then
    echo "Installing Debian packages:$missing"
    if [ "$(id -u)" -eq 0 ]; then
        sudo=""
    elif command -v sudo >/dev/null 2>&1; then
        sudo="sudo"
    else
        echo "Missing packages:$missing; run this script as root or install sudo." >&2
        exit 1
    fi
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
    # shellcheck disable=SC2086
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing
fi

case "$action" in
run)
    build="$here/build"
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
          -DKLADOMER_TESTS=OFF -DKLADOMER_BENCHMARKS=OFF
    cmake --build "$build" --target kladomer kladomer-cli
    exec "$build/src/app/kladomer"
    ;;
test)
    build="$here/build-test"
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build "$build"
    QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure -j2 --timeout 600
    ;;
package)
    build="$here/build"
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
          -DKLADOMER_TESTS=OFF -DKLADOMER_BENCHMARKS=OFF
    cmake --build "$build"
    rm -rf "$build/package"
    cpack -G DEB --config "$build/CPackConfig.cmake" -B "$build/package"
    rm -f "$here"/kladomer_*.deb
    cp "$build"/package/kladomer_*.deb "$here"/
    ls "$here"/kladomer_*.deb
    ;;
*)
    echo "usage: $0 run|test|package" >&2
    exit 2
    ;;
esac
