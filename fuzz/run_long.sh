#!/bin/bash
# Runs fuzz targets for a long time, from the fuzz build made by
# scripts/test.sh (build-fuzz). Usage:
#   fuzz/run_long.sh [seconds per target] [target ...]
# Default: 1800 seconds for every target, two at a time (JOBS=n to change).
# Each target keeps the corpus it grows in build-fuzz/corpus/<target>, where
# crash, timeout and out-of-memory inputs are written too, and its log in
# build-fuzz/logs/<target>.long.log. The targets whose input holds whole data
# files are allowed inputs larger than those files.
set -u
here="$(cd "$(dirname "$0")/.." && pwd)"
fuzz="$here/build-fuzz"
seconds="${1:-1800}"
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for t in "$fuzz"/fuzz_*; do [ -x "$t" ] && targets+=("$(basename "$t")"); done
fi
if [ ${#targets[@]} -eq 0 ]; then
    echo "No fuzz targets in $fuzz: build them first (scripts/test.sh, section Fuzz targets)." >&2
    exit 1
fi

max_len() {
    case "$1" in
        fuzz_pagefile) echo 1500000 ;;   # a whole page file is about 1.3 MB
        fuzz_graphics) echo 800000 ;;    # dictionary, header and chunk file
        fuzz_audio) echo 200000 ;;
        fuzz_maps) echo 80000 ;;
        fuzz_pictures | fuzz_edited_files) echo 100000 ;;
        fuzz_savegame) echo 200000 ;;
        fuzz_textpage) echo 40000 ;;
        *) echo 20000 ;;
    esac
}

run() {
    local name="$1"
    mkdir -p "$fuzz/corpus/$name" "$fuzz/seeds/$name" "$fuzz/logs"
    TOLVANE_FUZZ_SEEDS="$fuzz/seeds/$name" TOLVANE_FUZZ_FREEDATA="$fuzz/freedata" \
        "$fuzz/$name" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 \
        -max_len="$(max_len "$name")" -print_final_stats=1 \
        -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
        -artifact_prefix="$fuzz/corpus/$name/" "$fuzz/corpus/$name" "$fuzz/seeds/$name" \
        >"$fuzz/logs/$name.long.log" 2>&1
    echo "-- $name: $(grep -E '^#[0-9]+' "$fuzz/logs/$name.long.log" | tail -n 1)"
}

jobs_at_once="${JOBS:-2}"
for name in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs_at_once" ]; do wait -n; done
    run "$name" &
done
wait
found=$(find "$fuzz/corpus" -maxdepth 2 -type f \( -name 'crash-*' -o -name 'timeout-*' -o -name 'oom-*' -o -name 'leak-*' \) | wc -l)
echo "Inputs that failed (in build-fuzz/corpus/<target>/): $found"
