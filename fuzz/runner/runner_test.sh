#!/bin/sh
# run_target.sh with the probe target in a scratch fuzz folder:
# - smoke: the kept corpus stays as it was, though the run found new inputs;
# - keep: a corpus with redundant inputs comes back minimal, and the run prints its figures;
# - an input that crashes: the run fails, the input is left in findings/, the corpus is kept.
#   runner_test.sh RUN_TARGET PROBE SCRATCH
set -u
runner=$1 probe=$2 scratch=$3
fail() { echo "FAIL: $*" >&2; exit 1; }
rm -rf "$scratch"
corpus=$scratch/corpus/runner_probe
mkdir -p "$corpus"
export ZK_FUZZ_DIR="$scratch"
one_byte_inputs() { find "$corpus" -type f -size 1c | xargs cat | fold -w1 | sort | tr -d '\n'; }
listing() { (cd "$corpus" && find . -type f | sort | xargs md5sum); }

# One input: the smoke run finds the other branches at once, and must not keep them.
printf 'A' >"$corpus/A"
before=$(listing)
"$runner" smoke 2 "$probe" >/dev/null || fail "smoke run failed"
[ "$(listing)" = "$before" ] || fail "the smoke run changed the kept corpus"
[ -n "$(ls "$(dirname "$probe")/../../runs/runner_probe/new")" ] ||
    fail "the smoke run found nothing new, so the check before proves nothing"

# Two inputs of each branch: A and E, B and F, C and G, D and H reach the same code.
for c in B C D E F G H; do printf '%s' "$c" >"$corpus/$c"; done

out=$("$runner" keep 2 "$probe") || fail "keep run failed: $out"
echo "$out"
echo "$out" | grep -Eq '^runner_probe +runs +[0-9]+ +[0-9]+/s +cov [0-9]+ edges [0-9]+ features .* findings 0$' ||
    fail "no line of figures: $out"
kept=$(one_byte_inputs)
[ ${#kept} -eq 4 ] || fail "one-byte inputs kept: $kept (one of each branch expected)"
for pair in AE BF CG DH; do
    echo "$kept" | grep -q "[$pair]" || fail "no input of branch $pair kept: $kept"
done

printf 'zk-crash' >"$corpus/crash"
"$runner" keep 2 "$probe" >"$scratch/keep.log" 2>&1
status=$?
[ $status -eq 255 ] || fail "keep run with a crash ended with $status"
grep -q 'findings 1$' "$scratch/keep.log" || fail "finding not counted: $(head -1 "$scratch/keep.log")"
found=$(find "$scratch/findings" -name 'runner_probe-crash-*')
[ -n "$found" ] && [ "$(cat $found)" = zk-crash ] || fail "crashing input not left in findings/"
[ -f "$corpus/crash" ] && [ "$(one_byte_inputs)" = "$kept" ] || fail "corpus lost by a run with a finding"
"$runner" smoke 2 "$probe" >/dev/null 2>&1
status=$?
[ $status -eq 1 ] || fail "smoke run with a finding left ended with $status"
echo "ok"
