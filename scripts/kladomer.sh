#!/bin/sh
# Builds Kladomer and starts the window program, builds it only, runs every
# test or makes the Debian packages.
#   scripts/kladomer.sh run [ARG...]  build, then start the window program
#                                     (with ARG..., e.g. a report file); it
#                                     needs a display (DISPLAY or
#                                     WAYLAND_DISPLAY, or QT_QPA_PLATFORM)
#   scripts/kladomer.sh build         build both programs in build/, start nothing
#   scripts/kladomer.sh test          build, then run all tests headless: in
#                                     build-test, again in build-asan with the
#                                     address and undefined-behaviour
#                                     sanitizers, and a short run of each fuzz
#                                     target (build-fuzz, clang and libFuzzer)
#   scripts/kladomer.sh package       build, then make kladomer-cli_<version>_<arch>.deb
#                                     (the command line) and kladomer_<version>_<arch>.deb
#                                     (the window) in the top folder of the source
#   scripts/kladomer.sh windows       cross-build for 64-bit Windows: the libraries
#                                     from Debian's sources (cached), both programs,
#                                     the program folder, a zip and the installer
#                                     (scripts/windows-build.sh)
# The Debian packages a command needs that are missing are installed first
# (apt-get, as root or through sudo).  What the set-up and the builds print
# goes to log files, each named on one line and shown when its step fails;
# each step is timed.  KLADOMER_JOBS sets how many compilers and tests run
# at once (default: the number of processors).
#
# Each step is a function of its own (set_up_*, build_tree, run_suite,
# run_fuzz_targets); a test suite adds its figures to the closing line
# through count_suite.
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
action=${1:-run}
[ $# -gt 0 ] && shift
jobs=${KLADOMER_JOBS:-$(nproc 2>/dev/null || echo 2)}
case "$jobs" in
'' | 0 | *[!0-9]*)
    echo "kladomer: KLADOMER_JOBS must be a number of jobs, 1 or more, not '$jobs'" >&2
    exit 2
    ;;
esac
logs="$here/build-logs"

# What each command needs.  The build: compiler, CMake, Ninja, the Qt, PROJ
# and GDAL headers, what CPack takes to make the .deb, and the fonts the map
# generator draws the names with (so that redrawn pictures come out as the
# committed ones).  The programs at run time: what the build does not bring
# of itself (the platform plugins, Qt's translations, the mail command's
# xdg-email, the map font).  The tests only: the clang toolchain of the fuzz
# tree, GoogleTest and Benchmark, a virtual X server, the PDF,
# desktop-entry, AppStream, manual-page and package checkers, the tools the
# tests and benchmarks compare against, and the Czech locale the window and
# command-line tests run under.
build_packages="cmake ninja-build g++ qt6-base-dev libqt6printsupport6 libproj-dev libgdal-dev libsqlite3-dev \
dpkg-dev file fonts-dejavu-core fonts-dejavu-extra"
program_packages="qt6-qpa-plugins qt6-translations-l10n xdg-utils fonts-dejavu-core"
test_packages="libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev \
xvfb xauth poppler-utils desktop-file-utils appstream man-db groff-base lintian \
proj-bin gdal-bin python3-shapely locales time"
# The Windows build: MinGW-w64, Wine for its tests, NSIS for the installer,
# the host's Qt tools and SQLite (proj.db), Tcl (SQLite's amalgamation).
windows_packages="cmake ninja-build qt6-base-dev qt6-base-dev-tools qt6-translations-l10n \
g++-mingw-w64-x86-64-posix wine64 nsis zip sqlite3 tcl dpkg-dev python3-gdal gdal-bin"
# What scripts/windows-show.sh needs besides those; no command installs them,
# since the cups package starts a print server of the machine's own.
windows_show_packages="xvfb xauth xdotool imagemagick cups printer-driver-cups-pdf poppler-utils"

# Seconds since the epoch, and the seconds gone since one of them.
now() { date +%s; }
since() { echo "$(($(now) - $1)) s"; }

# The Windows suite, cross-built and run under Wine, where the Windows
# prefix (scripts/kladomer.sh windows) is built; else one line saying so,
# as when KLADOMER_WINDOWS_SUITE=0 leaves it out.
run_windows_suite() {
    if [ "${KLADOMER_WINDOWS_SUITE:-1}" = 0 ]; then
        echo "== build-windows: left out (KLADOMER_WINDOWS_SUITE=0)"
        return
    fi
    start=$(now)
    mkdir -p "$here/build-windows"
    log="$here/build-windows/suite.log"
    rm -f "$here/build-windows/ctest.log"
    if ! KLADOMER_JOBS=$jobs "$here/scripts/windows-build.sh" suite > "$log" 2>&1; then
        status=1
    fi
    if [ ! -f "$here/build-windows/ctest.log" ]; then
        # No prefix (the line that says so), or the build failed.
        if grep -q '^== build-windows: skipped' "$log"; then
            grep '^== build-windows: skipped' "$log"
        else
            heading "build-windows: the suite cross-built for Windows, under Wine"
            show_failed_log "$log"
            failed=$((failed + 1))
            status=1
        fi
        return
    fi
    heading "build-windows: the suite cross-built for Windows, under Wine"
    echo "   log: build-windows/ctest.log"
    count_suite "$here/build-windows/ctest.log"
    # The tests that failed once under Wine and passed when run again.
    again=$(awk '
        match($0, /Test +#[0-9]+: [^ ]+ /) {
            t = substr($0, RSTART, RLENGTH); sub(/^Test +#[0-9]+: /, "", t); sub(/ $/, "", t)
            if ($0 ~ /\*\*\*Failed|\*\*\*Exception|\*\*\*Timeout/) failed[t] = 1
            else if ($0 ~ / Passed +[0-9.]+ sec$/ && (t in failed)) print t
        }' "$here/build-windows/ctest.log" | sort -u | tr '\n' ' ')
    [ -z "$again" ] || echo "   passed on a second run: $again"
    if grep -q '^The following tests FAILED:' "$here/build-windows/ctest.log"; then
        show_failed_tests "$here/build-windows/ctest.log"
    elif grep -q '^windows: the suite ended part way' "$here/build-windows/ctest.log"; then
        grep '^windows: the suite ended part way' "$here/build-windows/ctest.log" | sed 's/^/   /'
        show_failed_log "$here/build-windows/ctest.log"
    fi
    echo "   done in $(since "$start")"
}

heading() { echo "== $*"; }

# LOG: the last lines of a log whose step failed, and where the whole is.
show_failed_log() {
    echo "   failed; the last 60 lines of $1:"
    tail -n 60 "$1" | sed 's/^/   | /'
    echo "   (the whole log: $1)"
}

# The root rights apt-get and locale-gen need: none when root, else sudo.
as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo >/dev/null 2>&1; then
        sudo "$@"
    else
        echo "kladomer: '$*' needs root; run this script as root or install sudo." >&2
        exit 1
    fi
}

# PACKAGE...: installs those of them that are missing.
set_up_packages() {
    heading "Set-up: Debian packages"
    start=$(now)
    missing=""
    for p in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            missing="$missing $p"
        fi
    done
    if [ -z "$missing" ]; then
        echo "   all $# installed"
        return
    fi
    mkdir -p "$logs"
    log="$logs/apt.log"
    echo "   installing$missing (log: build-logs/apt.log)"
    # shellcheck disable=SC2086
    if ! { as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q &&
           as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing
         } > "$log" 2>&1; then
        show_failed_log "$log"
        exit 1
    fi
    echo "   done in $(since "$start")"
}

# The Czech locale that the window and command-line tests run under; a
# Debian system has it once it is named in /etc/locale.gen.
set_up_czech_locale() {
    heading "Set-up: the locale cs_CZ.UTF-8"
    start=$(now)
    if locale -a 2>/dev/null | grep -qix 'cs_CZ\.utf-\?8'; then
        echo "   present"
        return
    fi
    mkdir -p "$logs"
    log="$logs/locale-gen.log"
    echo "   generating it (log: build-logs/locale-gen.log)"
    if ! {
        if ! grep -q '^cs_CZ\.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
            echo "cs_CZ.UTF-8 UTF-8" | as_root tee -a /etc/locale.gen
        fi
        as_root locale-gen
    } > "$log" 2>&1; then
        show_failed_log "$log"
        exit 1
    fi
    echo "   done in $(since "$start")"
}

# TREE WHAT [CMAKE-OPTION...] [-- TARGET...]: configures and builds TREE
# (a folder under the source), its output into TREE/build.log.
build_tree() {
    tree=$1
    what=$2
    shift 2
    options=""
    targets=""
    in_targets=no
    for a in "$@"; do
        if [ "$a" = "--" ]; then
            in_targets=yes
        elif [ "$in_targets" = yes ]; then
            targets="$targets --target $a"
        else
            options="$options $a"
        fi
    done
    heading "Build in $tree/ ($what)"
    start=$(now)
    mkdir -p "$here/$tree"
    log="$here/$tree/build.log"
    echo "   log: $tree/build.log"
    # shellcheck disable=SC2086
    if ! { cmake -S "$here" -B "$here/$tree" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $options &&
           cmake --build "$here/$tree" -j "$jobs" $targets; } > "$log" 2>&1; then
        show_failed_log "$log"
        exit 1
    fi
    echo "   built in $(since "$start")"
}

# The closing line's figures.
passed=0
failed=0
skipped=0
status=0

# LOG: adds the passed, failed and skipped tests of a ctest run to the
# figures, from the line ctest ends with ("N% tests passed, F tests failed
# out of T") and its list of the tests that did not run ("N - NAME
# (Skipped)"), and prints them.
count_suite() {
    summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$1" | tail -n 1)
    if [ -z "$summary" ]; then
        echo "   no test summary in $1"
        failed=$((failed + 1))
        status=1
        return
    fi
    f=$(echo "$summary" | sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/')
    t=$(echo "$summary" | sed -E 's/.* failed out of ([0-9]+).*/\1/')
    s=$(grep -cE '^[[:space:]]*[0-9]+ - .* \(Skipped\)$' "$1" || true)
    passed=$((passed + t - f - s))
    failed=$((failed + f))
    skipped=$((skipped + s))
    [ "$f" -eq 0 ] || status=1
    if [ "$s" -eq 0 ]; then
        echo "   $((t - f)) passed, $f failed"
    else
        echo "   $((t - f - s)) passed, $f failed, $s skipped"
    fi
}

# LOG: the output of each failed test in a ctest log (what ctest printed
# from the test's status line to the next test's), at most 150 lines each,
# and the list of the failed ones.
show_failed_tests() {
    awk '
        /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / {
            showing = ($0 !~ / Passed +[0-9.]+ sec$/ && $0 !~ / Not Run/ && $0 !~ /Skipped/)
            shown = 0
        }
        /^[0-9]+% tests passed, / { showing = 0 }
        /^The following tests FAILED:/ { showing = 1; shown = -100000 }
        /^ *Start +[0-9]+: / { if (shown >= 0) showing = 0 }
        showing && shown++ < 150 { print "   | " $0 }
    ' "$1"
    echo "   (the whole log: $1)"
}

# TREE TIMEOUT [VARIABLE=VALUE...]: runs TREE's whole suite with VARIABLE...
# in its environment, its output into TREE/ctest.log.
run_suite() {
    tree=$1
    timeout=$2
    shift 2
    start=$(now)
    log="$here/$tree/ctest.log"
    echo "   log: $tree/ctest.log"
    if ! env QT_QPA_PLATFORM=offscreen "$@" \
            ctest --test-dir "$here/$tree" --output-on-failure -j"$jobs" --timeout "$timeout" > "$log" 2>&1; then
        status=1
    fi
    count_suite "$log"
    if grep -q '^The following tests FAILED:' "$log"; then
        show_failed_tests "$log"
    fi
    echo "   done in $(since "$start")"
}

# TREE: starts the short run of each fuzz target in the background (they
# take their seconds whatever the number of cores), their output into
# TREE/ctest.log; wait_for_fuzz_targets reports them, a line each.
start_fuzz_targets() {
    fuzz_tree=$1
    ctest --test-dir "$here/$fuzz_tree" -V -L fuzz -j5 --timeout 300 \
        > "$here/$fuzz_tree/ctest.log" 2>&1 &
    fuzzed=$!
}
wait_for_fuzz_targets() {
    heading "$fuzz_tree: a short run of each fuzz target (clang, libFuzzer)"
    start=$(now)
    log="$here/$fuzz_tree/ctest.log"
    echo "   log: $fuzz_tree/ctest.log"
    wait "$fuzzed" || status=1
    # ctest -V prefixes a test's output with its number; its status line
    # names it: "1/5 Test #3: fuzz_batch_fuzzer ....   Passed   20.61 sec".
    awk '
        match($0, /^[0-9]+: stat::number_of_executed_units: [0-9]+/) {
            n = $1; sub(/:$/, "", n); runs[n] = $3
        }
        match($0, /Test +#[0-9]+: [^ ]+ /) {
            n = $0; sub(/.*Test +#/, "", n); sub(/:.*/, "", n)
            name = $0; sub(/.*Test +#[0-9]+: /, "", name); sub(/ .*/, "", name)
            result = $0; sub(/.*\.\.\.+ */, "", result); sub(/ +[0-9.]+ sec$/, "", result)
            sub(/^\*+/, "", result); result = tolower(result)
            seconds = $0; sub(/ sec$/, "", seconds); sub(/.* /, "", seconds)
            names[n] = name; results[n] = result; times[n] = seconds
        }
        END {
            for (n in names)
                printf "   %-28s %10s executions in %s s: %s\n", names[n],
                       (n in runs ? runs[n] : "no count of"), times[n], results[n]
        }
    ' "$log" | sort
    count_suite "$log"
    if grep -q '^The following tests FAILED:' "$log"; then
        grep -A20 '^The following tests FAILED:' "$log" | sed 's/^/   | /'
        echo "   (the whole log, each target's output after its number: $log)"
    fi
    echo "   done in $(since "$start") after the sanitizer suite"
}

# ARG...: true when the window program has somewhere to show its window,
# or is asked for something that opens none (its usage or release) or
# given a Qt platform of its own.
has_display() {
    [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ] || [ -n "${QT_QPA_PLATFORM:-}" ] && return 0
    for a in "$@"; do
        case "$a" in
        -h|--help|-v|--version|-platform|--platform|-platform=*|--platform=*) return 0 ;;
        esac
    done
    return 1
}

# The programs alone, without tests and benchmarks, in build/.
build_programs() {
    build_tree build "the programs" -DKLADOMER_TESTS=OFF -DKLADOMER_BENCHMARKS=OFF "$@"
}

case "$action" in
run)
    # shellcheck disable=SC2086
    set_up_packages $build_packages $program_packages
    build_programs -- kladomer kladomer-cli
    if ! has_display "$@"; then
        echo "kladomer: there is no display to open the window on (neither DISPLAY nor" >&2
        echo "WAYLAND_DISPLAY is set).  The programs are built: build/src/app/kladomer and" >&2
        echo "build/src/cli/kladomer-cli; start the window on a desktop, or without a screen with" >&2
        echo "QT_QPA_PLATFORM=offscreen.  scripts/kladomer.sh build builds without starting." >&2
        exit 1
    fi
    heading "Starting build/src/app/kladomer"
    exec "$here/build/src/app/kladomer" "$@"
    ;;
build)
    # shellcheck disable=SC2086
    set_up_packages $build_packages $program_packages
    build_programs
    echo "kladomer: built build/src/app/kladomer and build/src/cli/kladomer-cli"
    ;;
test)
    # shellcheck disable=SC2086
    set_up_packages $build_packages $program_packages $test_packages
    set_up_czech_locale
    build_tree build-test "as shipped, with the tests and benchmarks"
    # The whole suite again with AddressSanitizer and UndefinedBehaviorSanitizer
    # (GCC), and the fuzz targets (clang), each instrumented throughout.
    build_tree build-asan "AddressSanitizer and UndefinedBehaviorSanitizer" \
        -DKLADOMER_SANITIZE=ON -DKLADOMER_BENCHMARKS=OFF
    build_tree build-fuzz "clang and libFuzzer" -DCMAKE_CXX_COMPILER=clang++ -DKLADOMER_FUZZERS=ON \
        -DKLADOMER_TESTS=OFF -DKLADOMER_BENCHMARKS=OFF -DKLADOMER_FUZZ_SECONDS="${KLADOMER_FUZZ_SECONDS:-20}" \
        -- kladomer_fuzzers

    heading "build-test: the suite as shipped"
    run_suite build-test 600

    # The sanitizer suite and the fuzz runs at once.  Stacks are unwound in
    # full at each allocation, so that a leak is told by where it was made;
    # the leaks that Qt and the system libraries leave are named one by one
    # in the suppressions file.  The leak checker does not follow
    # __tls_get_addr: GCC 12's reads the thread-local blocks of the modules
    # opened at run time (GIS, PROJ) wrongly under this glibc and crashes
    # while it scans them ("Tracer caught signal 11") on a batch of many
    # threads.
    start_fuzz_targets build-fuzz
    heading "build-asan: the suite with AddressSanitizer and UndefinedBehaviorSanitizer"
    run_suite build-asan 900 \
        ASAN_OPTIONS=fast_unwind_on_malloc=0:detect_leaks=1:intercept_tls_get_addr=0 \
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        LSAN_OPTIONS=suppressions="$here/scripts/lsan-suppressions.txt"
    wait_for_fuzz_targets

    run_windows_suite

    [ "$failed" -eq 0 ] || status=1
    if [ "$skipped" -eq 0 ]; then
        echo "kladomer: $passed passed, $failed failed"
    else
        echo "kladomer: $passed passed, $failed failed, $skipped skipped"
    fi
    exit "$status"
    ;;
package)
    # shellcheck disable=SC2086
    set_up_packages $build_packages $program_packages
    build_programs
    heading "Packages (CPack)"
    start=$(now)
    rm -rf "$here/build/package"
    log="$here/build/package.log"
    echo "   log: build/package.log"
    if ! cpack -G DEB --config "$here/build/CPackConfig.cmake" -B "$here/build/package" > "$log" 2>&1; then
        show_failed_log "$log"
        exit 1
    fi
    rm -f "$here"/kladomer_*.deb "$here"/kladomer-cli_*.deb
    cp "$here"/build/package/kladomer_*.deb "$here"/build/package/kladomer-cli_*.deb "$here"/
    echo "   made in $(since "$start"):"
    for deb in "$here"/kladomer_*.deb "$here"/kladomer-cli_*.deb; do echo "   ${deb#"$here"/}"; done
    ;;
windows)
    # shellcheck disable=SC2086
    set_up_packages $windows_packages
    exec "$here/scripts/windows-build.sh" all
    ;;
*)
    echo "usage: $0 run [ARG...]|build|test|package|windows" >&2
    exit 2
    ;;
esac
