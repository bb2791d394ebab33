#!/usr/bin/env bash
# Set-up, build, run and test on Debian 12. Run as root or with sudo.
#   ./make.sh run [program options]   install, build, start the program with the simulated tester
#   ./make.sh test                    install, build, run every test (plain, where any compiler
#                                     warning fails the build, then ASan+UBSan, TSan of the link,
#                                     upload and recording tests, fuzz smoke)
#   ./make.sh fuzz [MINUTES [TARGET...]]
#                                     build the fuzz targets and run each from its kept corpus in
#                                     fuzz/corpus/ for MINUTES (default 60) in all, keeping what
#                                     adds coverage; a finding is left in fuzz/findings/
#   ./make.sh package                 install, build, make zelkor2_<version>_amd64.deb here
set -euo pipefail
cd "$(dirname "$0")"
here=$(pwd)

packages=(
    build-essential cmake ninja-build pkg-config ccache clang libclang-rt-14-dev
    qt6-base-dev qt6-base-dev-tools qt6-serialport-dev qt6-multimedia-dev qt6-svg-dev
    libgl-dev libqcustomplot-dev libftdi1-dev
    qt6-httpserver-dev qt6-websockets-dev libqrencode-dev
    libavformat-dev libavcodec-dev libavutil-dev libswscale-dev
    gstreamer1.0-plugins-good
    qt6-translations-l10n
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth fonts-dejavu-core
    dpkg-dev file desktop-file-utils appstream lintian devscripts
    poppler-utils chromium
    pulseaudio pulseaudio-utils
    umockdev libumockdev-dev
)

install_packages() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

jobs=$(nproc)
# Compiled objects are shared between checkouts of this tree (paths inside the tree are relative).
export CCACHE_BASEDIR="$here" CCACHE_NOHASHDIR=1

build() {  # build DIR [cmake options...]
    local dir=$1; shift
    # A whole tree at once: each library's sources compiled in batches, the Qt headers of the
    # window precompiled, line tables as the debug information.
    cmake -S "$here" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZK_UNITY=ON \
        -DZK_PCH=ON -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
}

fuzz_tree() {  # fuzz_tree [TARGET...]: builds the fuzz targets (all, or those named) into fuzzers
    build "$here/build-fuzz" -DZK_FUZZ=ON -DZK_BUILD_UI=OFF -DZK_BENCH=OFF \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
    fuzzers=()
    for f in "$here"/build-fuzz/fuzz/*/fuzz_*; do
        [ -f "$f" ] && [ -x "$f" ] || continue
        if [ $# -gt 0 ] && ! printf '%s\n' "$@" | grep -qx "${f##*/}"; then continue; fi
        fuzzers+=("$f")
    done
    [ ${#fuzzers[@]} -gt 0 ] || { echo "no fuzz target named $*" >&2; exit 2; }
}

cmd=${1:-}
shift || true
case "$cmd" in
run)
    install_packages
    build "$here/build" -DZK_WERROR=OFF
    exec "$here/build/app/zelkor2" --simulate "$@"
    ;;
test)
    install_packages
    export QT_QPA_PLATFORM=offscreen
    echo "== build and test"
    build "$here/build" -DZK_WERROR=ON  # a new compiler warning fails the test
    ctest --test-dir "$here/build" --output-on-failure -j "$jobs"
    echo "== AddressSanitizer and UndefinedBehaviorSanitizer"
    build "$here/build-asan" -DZK_SANITIZE=ON -DZK_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug \
        -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1"
    ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --test-dir "$here/build-asan" --output-on-failure -j "$jobs"
    echo "== ThreadSanitizer: the device link, the firmware upload and the recording writer"
    cmake -S "$here" -B "$here/build-tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZK_BUILD_UI=OFF \
        -DZK_BENCH=OFF -DZK_UNITY=ON -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1 -fsanitize=thread" \
        -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread >/dev/null
    cmake --build "$here/build-tsan" -j "$jobs" --target link_core_tests link_upload_tests \
        zk_recording_tests
    for t in link_core_tests link_upload_tests; do
        TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" "$here/build-tsan/tests/link/$t"
    done
    TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
        "$here/build-tsan/tests/recording/zk_recording_tests"
    echo "== fuzz smoke"
    fuzz_tree
    ctest --test-dir "$here/build-fuzz" --output-on-failure  # the runner's own test
    # One fuzz target per core at a time, each for as long as it ran alone, from its kept corpus.
    export ZK_FUZZ_SECONDS=${ZK_FUZZ_SECONDS:-20}
    printf '%s\0' "${fuzzers[@]}" | xargs -0 -n 1 -P "$jobs" "$here/fuzz/run_target.sh" smoke \
        "$ZK_FUZZ_SECONDS"
    echo "fuzz: ${#fuzzers[@]} passed, 0 failed"
    ;;
fuzz)
    install_packages
    minutes=${1:-60}
    shift || true
    fuzz_tree "$@"
    # Every target in turn, ZK_FUZZ_JOBS at a time (default: one per core), for MINUTES in all.
    fuzz_jobs=${ZK_FUZZ_JOBS:-$jobs}
    export ZK_FUZZ_SECONDS=$((minutes * 60 * fuzz_jobs / ${#fuzzers[@]}))
    echo "== fuzzing ${#fuzzers[@]} targets for ${ZK_FUZZ_SECONDS} s each, $fuzz_jobs at a time"
    rm -rf "$here/build-fuzz/runs"
    # A finding stops the run (status 255 ends xargs); the targets under way finish first.
    printf '%s\0' "${fuzzers[@]}" | xargs -0 -n 1 -P "$fuzz_jobs" "$here/fuzz/run_target.sh" keep \
        "$ZK_FUZZ_SECONDS" >/dev/null || true
    passed=0 failed=0
    for f in "${fuzzers[@]}"; do
        summary=$here/build-fuzz/runs/${f##*/}/summary
        [ -f "$summary" ] || continue
        cat "$summary"
        if grep -q ' findings 0$' "$summary"; then
            passed=$((passed + 1))
        else
            failed=$((failed + 1))
        fi
    done
    echo "fuzz: $passed passed, $failed failed"
    [ "$failed" -eq 0 ]
    ;;
package)
    install_packages
    build "$here/build" -DZK_WERROR=OFF
    rm -rf "$here/build/package"
    (cd "$here/build" && cpack -G DEB -B "$here/build/package" >/dev/null)
    rm -f "$here"/zelkor2_*_amd64.deb
    cp "$here"/build/package/zelkor2_*_amd64.deb "$here/"
    deb=$(basename "$here"/zelkor2_*_amd64.deb)
    echo "$here/$deb"
    echo "Install it with: sudo apt install ./$deb"
    ;;
*)
    echo "usage: $0 run [--port PATH] | test | fuzz [MINUTES [TARGET...]] | package" >&2
    exit 2
    ;;
esac
