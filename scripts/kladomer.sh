#!/bin/sh
# Builds Kladomer and either starts the window program, runs every test or
# makes the Debian package.
#   scripts/kladomer.sh run      build, then start the program
#   scripts/kladomer.sh test     build, then run all tests headless: in
#                                build-test, again in build-asan with the
#                                address and undefined-behaviour sanitizers,
#                                and a short run of each fuzz target
#                                (build-fuzz, clang and libFuzzer)
#   scripts/kladomer.sh package  build, then make kladomer-cli_<version>_<arch>.deb
#                                (the command line) and kladomer_<version>_<arch>.deb
#                                (the window) in the top folder of the source
#   scripts/kladomer.sh windows  cross-build for 64-bit Windows: the libraries
#                                from Debian's sources (cached), both programs,
#                                the program folder, a zip and the installer
#                                (scripts/windows-build.sh)
# The Debian packages a command needs that are missing are installed first
# (apt-get, as root or through sudo).
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
action=${1:-run}

# What each command needs.  The build: compiler, CMake, Ninja, the Qt, PROJ
# and GDAL headers, and what CPack takes to make the .deb.  The programs at
# run time: what the build does not bring of itself (the platform plugins,
# Qt's translations, the mail command's xdg-email, the map font).  The tests
# only: the clang toolchain of the fuzz tree, GoogleTest and Benchmark, a
# virtual X server, the PDF, desktop-entry, AppStream, manual-page and
# package checkers, and the tools the tests compare against.
build_packages="cmake ninja-build g++ qt6-base-dev libqt6printsupport6 libproj-dev libgdal-dev \
dpkg-dev file"
program_packages="qt6-qpa-plugins qt6-translations-l10n xdg-utils fonts-dejavu-core"
test_packages="libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev \
xvfb xauth poppler-utils desktop-file-utils appstream man-db groff-base lintian \
proj-bin gdal-bin python3-shapely locales time"
# The Windows build: MinGW-w64, Wine for its tests, NSIS for the installer,
# the host's Qt tools and SQLite (proj.db), Tcl (SQLite's amalgamation).
windows_packages="cmake ninja-build qt6-base-dev qt6-base-dev-tools qt6-translations-l10n \
g++-mingw-w64-x86-64-posix wine64 nsis zip sqlite3 tcl dpkg-dev python3-gdal gdal-bin"

case "$action" in
run|package) packages="$build_packages $program_packages" ;;
test) packages="$build_packages $program_packages $test_packages" ;;
windows) packages="$windows_packages" ;;
*) packages="" ;;
esac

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
    # The whole suite again with AddressSanitizer and UndefinedBehaviorSanitizer
    # (GCC), and the fuzz targets (clang), each instrumented throughout.
    cmake -S "$here" -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
          -DKLADOMER_SANITIZE=ON -DKLADOMER_BENCHMARKS=OFF
    cmake --build "$asan"
    cmake -S "$here" -B "$fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
          -DCMAKE_CXX_COMPILER=clang++ -DKLADOMER_FUZZERS=ON -DKLADOMER_TESTS=OFF -DKLADOMER_BENCHMARKS=OFF
    cmake --build "$fuzz" --target kladomer_fuzzers

    # Each tree's results under a heading of its own; every ctest run also
    # keeps its output in the tree (ctest.log), from which the closing line
    # adds up what passed and failed.
    status=0
    echo "== build-test: the suite as shipped"
    QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure -j2 --timeout 600 \
        --output-log "$build/ctest.log" || status=1

    # The sanitizer suite and the fuzz runs at once: the fuzz runs take their
    # 20 seconds whatever the number of cores.  The fuzz runs write into
    # their log only, shown after the sanitizer suite.  Stacks are unwound in
    # full at each allocation, so that a leak is told by where it was made;
    # the leaks that Qt and the system libraries leave are named one by one
    # in the suppressions file.
    echo "== build-asan: the suite with AddressSanitizer and UndefinedBehaviorSanitizer"
    ctest --test-dir "$fuzz" --output-on-failure -L fuzz -j5 --timeout 300 \
        --output-log "$fuzz/ctest.log" >/dev/null 2>&1 &
    fuzzed=$!
    ASAN_OPTIONS=fast_unwind_on_malloc=0:detect_leaks=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS=suppressions="$here/scripts/lsan-suppressions.txt" \
    QT_QPA_PLATFORM=offscreen ctest --test-dir "$asan" --output-on-failure -j"$jobs" --timeout 900 \
        --output-log "$asan/ctest.log" || status=1
    wait "$fuzzed" || status=1
    echo "== build-fuzz: a short run of each fuzz target (clang, libFuzzer)"
    cat "$fuzz/ctest.log"

    # The Windows suite under Wine where the Windows prefix is built, else a line saying so.
    "$here/scripts/windows-build.sh" suite || status=1

    # ctest ends its log with "N% tests passed, F tests failed out of T".
    passed=0
    failed=0
    for log in "$build/ctest.log" "$asan/ctest.log" "$fuzz/ctest.log"; do
        summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
        if [ -z "$summary" ]; then
            echo "kladomer: no test summary in $log" >&2
            failed=$((failed + 1))
            status=1
            continue
        fi
        f=$(echo "$summary" | sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/')
        t=$(echo "$summary" | sed -E 's/.* failed out of ([0-9]+).*/\1/')
        passed=$((passed + t - f))
        failed=$((failed + f))
    done
    [ "$failed" -eq 0 ] || status=1
    echo "kladomer: $passed passed, $failed failed"
    exit "$status"
    ;;
package)
    build="$here/build"
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
          -DKLADOMER_TESTS=OFF -DKLADOMER_BENCHMARKS=OFF
    cmake --build "$build"
    rm -rf "$build/package"
    cpack -G DEB --config "$build/CPackConfig.cmake" -B "$build/package"
    rm -f "$here"/kladomer_*.deb "$here"/kladomer-cli_*.deb
    cp "$build"/package/kladomer_*.deb "$build"/package/kladomer-cli_*.deb "$here"/
    ls "$here"/kladomer_*.deb "$here"/kladomer-cli_*.deb
    ;;
windows)
    exec "$here/scripts/windows-build.sh" all
    ;;
*)
    echo "usage: $0 run|test|package|windows" >&2
    exit 2
    ;;
esac
