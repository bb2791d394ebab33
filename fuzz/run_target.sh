#!/usr/bin/env bash
# Runs one fuzz target from its kept corpus fuzz/corpus/<target>/, with its dictionary
# fuzz/dict/<target without fuzz_>.dict when there is one. A crash, a leak, a hang or running out
# of memory is a finding: its input is left in fuzz/findings/<target>-<kind>-<hash> and the exit
# status is 1 (smoke) or 255 (keep, which stops the calling xargs).
#   run_target.sh smoke SECONDS BINARY   what the run adds is dropped
#   run_target.sh keep SECONDS BINARY    the kept corpus is merged anew from itself and what the
#                                        run added, keeping only inputs that add coverage
# Each run works in build-fuzz/runs/<target>/ and prints one line: runs, runs a second, coverage
# (edges and features), corpus size, findings.
set -uo pipefail
mode=$1 seconds=$2 binary=$3
fuzz=${ZK_FUZZ_DIR:-$(cd "$(dirname "$0")" && pwd)}  # the folder with corpus/, dict/, findings/
name=${binary##*/}
corpus=$fuzz/corpus/$name
findings=$fuzz/findings
work=$(cd "$(dirname "$binary")/../.." && pwd)/runs/$name
rm -rf "$work"
mkdir -p "$work/new" "$corpus" "$findings"
# ASan keeps 256 MB of freed memory in quarantine by default, so nearly every allocation of a
# run lands on pages it has not touched for a while: page faults took a third of the time of
# the slower targets. 16 MB still holds the freed memory of many inputs, so a use after free
# within an input is still caught.
export ASAN_OPTIONS=quarantine_size_mb=16${ASAN_OPTIONS:+:$ASAN_OPTIONS}
# Inputs of at most 4 KiB (libFuzzer's own default without bigger seeds): a recording of three
# lines, any mode's stream for a while, a window of a language document. The merge cuts longer
# ones to that, which keeps the corpora small.
options=(-max_len=4096 -rss_limit_mb=2048 -timeout=25 -artifact_prefix="$findings/$name-")
[ -f "$fuzz/dict/${name#fuzz_}.dict" ] && options+=(-dict="$fuzz/dict/${name#fuzz_}.dict")

"$binary" "${options[@]}" -print_final_stats=1 -max_total_time="$seconds" "$work/new" "$corpus" \
    >"$work/log" 2>&1
status=$?

if [ "$mode" = keep ] && [ $status -eq 0 ]; then
    # Minimal again: a fresh folder gets every input of the old corpus and of the run that adds
    # a feature the inputs before it lacked; it then replaces the kept corpus.
    mkdir -p "$work/merged"
    if "$binary" "${options[@]}" -merge=1 "$work/merged" "$corpus" "$work/new" >"$work/merge.log" 2>&1; then
        find "$corpus" -mindepth 1 -delete
        cp "$work/merged"/* "$corpus"/ 2>/dev/null || true
    else
        status=1
        tail -20 "$work/merge.log" >>"$work/log"
    fi
fi

stat() { sed -n "s/^stat::$1: *\([0-9]*\).*/\1/p" "$work/log" | tail -1; }
coverage=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$work/log" | tail -1 | awk '{print $2 " edges " $4 " features"}')
files=$(find "$corpus" -type f | wc -l)
kib=$(($(cat "$corpus"/* 2>/dev/null | wc -c) / 1024))
found=$(find "$findings" -maxdepth 1 -name "$name-*" | wc -l)
failure=""
[ $status -ne 0 ] && [ "$found" -eq 0 ] && failure=" (failed with status $status)"
printf '%-28s runs %10s  %7s/s  cov %-27s corpus %4s files %5s KiB  findings %s%s\n' \
    "$name" "$(stat number_of_executed_units)" "$(stat average_exec_per_sec)" "${coverage:-?}" \
    "$files" "$kib" "$found" "$failure" | tee "$work/summary"
if [ $status -ne 0 ] || [ "$found" -ne 0 ]; then
    tail -40 "$work/log"
    [ "$mode" = keep ] && exit 255
    exit 1
fi
