#!/usr/bin/env bash
# Builds and runs every test: the normal build with warnings as errors; the
# same tests under AddressSanitizer and UndefinedBehaviorSanitizer, but for
# those labelled long (the installation, the timedemo runs, most end-to-end
# scripts); the sound tests under ThreadSanitizer; and each fuzz target for a
# few seconds.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$here/scripts/common.sh"
need_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
j="$(jobs)"

echo "== Build and test"
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVANE_WERROR=ON >/dev/null
cmake --build "$here/build" -j "$j"
ctest --test-dir "$here/build" --output-on-failure -j "$j"

echo "== Sanitizer build and test"
cmake -S "$here" -B "$here/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTOLVANE_WERROR=ON \
      -DTOLVANE_SANITIZE=ON -DTOLVANE_BENCH=OFF >/dev/null
cmake --build "$here/build-asan" -j "$j"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir "$here/build-asan" --output-on-failure -j "$j" -LE long

echo "== Timedemo: the same final game states in both builds"
demo_dir="$(mktemp -d)"
trap 'rm -rf "$demo_dir"' EXIT
"$here/build/tolvane-freedata" "$demo_dir/data" >/dev/null
demo_states() {
    (cd "$demo_dir/data" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
        "$1" --timedemo --configdir "$demo_dir") |
        sed -n 's/^timedemo \([0-9]*\): \([0-9]*\) frames .* outcome \([0-9]*\) state \([0-9a-f]*\)$/\1 \2 \3 \4/p'
}
normal_states="$(demo_states "$here/build/tolvane")"
asan_states="$(ASAN_OPTIONS=detect_leaks=0 demo_states "$here/build-asan/tolvane")"
echo "$normal_states"
if [ -z "$normal_states" ] || [ "$normal_states" != "$asan_states" ]; then
    echo "The sanitizer build ends the demos in other states:"
    echo "$asan_states"
    exit 1
fi

echo "== ThreadSanitizer build of the sound tests"
cmake -S "$here" -B "$here/build-tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTOLVANE_WERROR=ON \
      -DTOLVANE_TSAN=ON -DTOLVANE_BENCH=OFF >/dev/null
cmake --build "$here/build-tsan" -j "$j" --target test_sound test_sound_streams tolvane-freedata
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
    ctest --test-dir "$here/build-tsan" --output-on-failure -j "$j" -R '^Sound(Manager|Streams)\.'

if ls "$here"/fuzz/fuzz_*.cpp >/dev/null 2>&1; then
    echo "== Fuzz targets (short runs)"
    fuzz="$here/build-fuzz"
    CC=clang CXX=clang++ cmake -S "$here" -B "$fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
          -DTOLVANE_FUZZ=ON -DTOLVANE_SANITIZE=ON -DTOLVANE_TESTS=OFF -DTOLVANE_BENCH=OFF >/dev/null
    cmake --build "$fuzz" -j "$j"
    mkdir -p "$fuzz/logs" "$fuzz/freedata"
    # The free data set of every layout, made once by the generator of the
    # normal build; the targets turn it into seeds of their own formats.
    layouts="$("$here/build/tolvane-freedata" --help 2>&1 | sed -n 's/.*one of \(.*\) (default.*/\1/p' | tr -d ',')"
    for layout in $layouts; do
        [ -e "$fuzz/freedata/$layout/done" ] && continue
        rm -rf "$fuzz/freedata/$layout"
        "$here/build/tolvane-freedata" "$fuzz/freedata/$layout" --layout "$layout"
        touch "$fuzz/freedata/$layout/done"
    done
    failed=()
    for target in "$fuzz"/fuzz_*; do
        [ -x "$target" ] || continue
        name="$(basename "$target")"
        corpus="$fuzz/corpus/$name"
        seeds="$fuzz/seeds/$name"
        log="$fuzz/logs/$name.log"
        mkdir -p "$corpus" "$seeds"
        # Seeds come from the free data set of every layout (made once under
        # build-fuzz/freedata); new inputs and crash reports go to the corpus.
        if ! TOLVANE_FUZZ_SEEDS="$seeds" TOLVANE_FUZZ_FREEDATA="$fuzz/freedata" \
                "$target" -max_total_time="${FUZZ_SECONDS:-5}" -print_final_stats=1 \
                -artifact_prefix="$corpus/" "$corpus" "$seeds" >"$log" 2>&1; then
            echo "-- $name FAILED (log: $log)"
            grep -E -A40 "^==[0-9]+==ERROR|runtime error|deadly signal|Test unit written" "$log" || tail -n 60 "$log"
            failed+=("$name")
        else
            echo "-- $name: $(grep -E "^stat::number_of_executed_units" "$log" | awk '{print $2}') runs, $(grep -oE "cov: [0-9]+" "$log" | tail -n 1)"
        fi
    done
    if [ "${#failed[@]}" -gt 0 ]; then
        echo "Fuzz targets failed: ${failed[*]}"
        exit 1
    fi
fi
echo "== All tests passed"
