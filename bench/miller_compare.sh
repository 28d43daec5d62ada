#!/bin/sh
# Times open + save of one generated log by Scriblog (the document's open through the loading
# rules, then its save) against Miller copying the same file (mlr --csv --ifs ';' --ofs ';' cat),
# alternating, in one run. Whole processes are timed, start-up included, for both.
#
#   bench/miller_compare.sh [RECORDS] [RUNS] [BUILD_DIR]
set -eu

records=${1:-1000000}
runs=${2:-5}
build=${3:-build}
bench="$build/bin/scriblog_document_bench"
loggen="$build/bin/scriblog_loggen"

if ! command -v mlr >/dev/null 2>&1; then
    echo "miller is not installed (apt-get install miller)" >&2
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$loggen" "$records" "$work/log.csv"
bytes=$(stat -c %s "$work/log.csv")

now() { date +%s%N; }

# One timed run of a command; prints milliseconds and the peak resident KiB.
timed() {
    start=$(now)
    /usr/bin/time -f %M -o "$work/rss" "$@"
    end=$(now)
    echo "$(( (end - start) / 1000000 )) $(cat "$work/rss")"
}

: >"$work/scriblog"
: >"$work/miller"
i=0
while [ "$i" -lt "$runs" ]; do
    timed "$bench" --open-save "$work/log.csv" "$work/saved.csv" >>"$work/scriblog"
    timed sh -c 'mlr --csv --ifs ";" --ofs ";" cat "$1" >"$2"' sh "$work/log.csv" "$work/mlr.csv" \
        >>"$work/miller"
    i=$((i + 1))
done

# Median of a column of numbers.
median() {
    sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : int((v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}
# Median, least and most of the times; the median of the peaks.
summary() {
    echo "$(cut -d' ' -f1 "$1" | median) $(cut -d' ' -f1 "$1" | sort -n | head -1)" \
        "$(cut -d' ' -f1 "$1" | sort -n | tail -1) $(cut -d' ' -f2 "$1" | median)"
}
set -- $(summary "$work/scriblog")
s_med=$1 s_min=$2 s_max=$3 s_kib=$4
set -- $(summary "$work/miller")
m_med=$1 m_min=$2 m_max=$3 m_kib=$4

echo
echo "open + save of $records QSOs ($((bytes / 1048576)) MiB), $runs run(s) each, whole processes:"
printf '  %-10s median %6d ms  min %6d  max %6d   peak %5d MiB\n' scriblog "$s_med" "$s_min" \
    "$s_max" $((s_kib / 1024))
printf '  %-10s median %6d ms  min %6d  max %6d   peak %5d MiB\n' miller "$m_med" "$m_min" \
    "$m_max" $((m_kib / 1024))
awk -v s="$s_med" -v m="$m_med" 'BEGIN { printf "  Miller takes %.2f times as long as Scriblog\n", m / s }'
