#!/bin/sh
# Builds Kladomer and either starts the window program, runs every test or
# makes the Debian package.
#   scripts/kladomer.sh run      build, then start the program
#   scripts/kladomer.sh test     build, then run all tests headless: in
#                                build-test, again in build-asan with the
#                                address and undefined-behaviour sanitizers,
#                                and a short run of each fuzz target
#                                (build-fuzz, clang and libFuzzer)
#   scripts/kladomer.sh package  build, then make kladomer_<version>_<arch>.deb
#                                in the top folder of the source
# Debian packages that are missing are installed first (apt-get, as root or
# through sudo).
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
action=${1:-run}

packages="cmake ninja-build g++ qt6-base-dev libqt6printsupport6 qt6-qpa-plugins \
libgtest-dev libgmock-dev libbenchmark-dev poppler-utils xdg-utils fonts-dejavu-core locales \
xvfb xauth libproj-dev proj-bin libgdal-dev qt6-translations-l10n \
dpkg-dev file desktop-file-utils appstream man-db groff-base gdal-bin python3-shapely time \
clang libclang-rt-14-dev"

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
    asan="$here/build-asan"
    fuzz="$here/build-fuzz"
    jobs=$(nproc 2>/dev/null || echo 2)
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build "$build"
    QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure -j2 --timeout 600

    # The whole suite again with AddressSanitizer and UndefinedBehaviorSanitizer
    # (GCC), and the fuzz targets (clang), each instrumented throughout.
    cmake -S "$here" -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
          -DKLADOMER_SANITIZE=ON -DKLADOMER_BENCHMARKS=OFF
    cmake --build "$asan"
    cmake -S "$here" -B "$fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
          -DCMAKE_CXX_COMPILER=clang++ -DKLADOMER_FUZZERS=ON -DKLADOMER_TESTS=OFF -DKLADOMER_BENCHMARKS=OFF
    cmake --build "$fuzz" --target kladomer_fuzzers

    # Both run at once: the fuzz runs take their 20 seconds whatever the
    # number of cores.  Stacks are unwound in full at each allocation, so
    # that a leak is told by where it was made; the leaks that Qt and the
    # system libraries leave are named one by one in the suppressions file.
    ASAN_OPTIONS=fast_unwind_on_malloc=0:detect_leaks=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS=suppressions="$here/scripts/lsan-suppressions.txt" \
    QT_QPA_PLATFORM=offscreen ctest --test-dir "$asan" --output-on-failure -j"$jobs" --timeout 900 &
    sanitized=$!
    ctest --test-dir "$fuzz" --output-on-failure -L fuzz -j5 --timeout 300 &
    fuzzed=$!
    status=0
    wait "$sanitized" || status=1
    wait "$fuzzed" || status=1
    exit "$status"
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
