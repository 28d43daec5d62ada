#!/usr/bin/env bash
# Runs every fuzz target for a bounded time with seeds from the test fixtures and the shipped
# files. A crash, a hang (-timeout) or memory past the limit (-rss_limit_mb, -malloc_limit_mb)
# stops a target and leaves its input in <build>/fuzz-artifacts; the summary names each.
# Each target runs in one process on one core (libFuzzer without -jobs or -fork). The summary gives the inputs run and the
# coverage (cov: edges, ft: features) libFuzzer reached.
#   scripts/run-fuzz.sh <folder of the fuzz binaries> [seconds per target] [targets...]
set -uo pipefail

bin=$1
seconds=${2:-60}
shift 2 2>/dev/null || shift $#
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    targets=(fuzz_log_reader fuzz_settings_ini fuzz_language_ini fuzz_cabrillo_template
        fuzz_locator fuzz_journal_reader fuzz_adif_reader)
fi
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(dirname "$bin")
mkdir -p "$work/fuzz-artifacts"

seeds_for() {
    case $1 in
        fuzz_log_reader) echo "$root/tests/data/csv $root/tests/data/cli" ;;
        fuzz_settings_ini) echo "$root/tests/data/lng $root/tests/data/cli" ;;
        fuzz_language_ini) echo "$root/tests/data/lng $root/data" ;;
        fuzz_cabrillo_template) echo "$root/data/Cabrillo $root/tests/data/cli" ;;
        fuzz_locator) echo "" ;;
        fuzz_journal_reader) echo "$root/tests/data/journal" ;;
        fuzz_adif_reader) echo "$root/tests/data/adif $root/tests/data/export" ;;
    esac
}

status=0
for target in "${targets[@]}"; do
    corpus="$work/fuzz-corpus/$target"
    mkdir -p "$corpus"
    seeds=()
    for d in $(seeds_for "$target"); do
        [ -d "$d" ] && seeds+=("$d")
    done
    "$bin/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -malloc_limit_mb=1024 -print_final_stats=1 \
        -artifact_prefix="$work/fuzz-artifacts/$target-" "$corpus" "${seeds[@]}" \
        > "$work/fuzz-artifacts/$target.log" 2>&1
    rc=$?
    log="$work/fuzz-artifacts/$target.log"
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$')
    cov=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -1)
    if [ $rc -eq 0 ]; then
        echo "$target: ${seconds}s, ${runs:-?} inputs, ${cov:-no coverage figure}, nothing found"
    else
        echo "$target: stopped (exit $rc) after ${runs:-?} inputs; see $work/fuzz-artifacts/$target.log"
        status=1
    fi
done
exit $status
