#!/usr/bin/env bash
# Builds and runs every test: the normal build with warnings as errors, the
# same tests under AddressSanitizer and UndefinedBehaviorSanitizer, and each
# fuzz target for a few seconds.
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
    ctest --test-dir "$here/build-asan" --output-on-failure -j "$j"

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

if ls "$here"/fuzz/fuzz_*.cpp >/dev/null 2>&1; then
    echo "== Fuzz targets (short runs)"
    CC=clang CXX=clang++ cmake -S "$here" -B "$here/build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
          -DTOLVANE_FUZZ=ON -DTOLVANE_SANITIZE=ON -DTOLVANE_TESTS=OFF -DTOLVANE_BENCH=OFF >/dev/null
    cmake --build "$here/build-fuzz" -j "$j"
    for target in "$here"/build-fuzz/fuzz_*; do
        [ -x "$target" ] || continue
        echo "-- $(basename "$target")"
        corpus="$here/build-fuzz/corpus/$(basename "$target")"
        mkdir -p "$corpus"
        "$target" -max_total_time="${FUZZ_SECONDS:-5}" -print_final_stats=1 "$corpus" 2>&1 | tail -n 3
    done
fi
echo "== All tests passed"
