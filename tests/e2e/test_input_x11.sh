#!/bin/bash
# The input manager's pointer handling on a real display server: the unit
# tests that need one (a warp's motion arrives as a later event there) run
# under Xvfb with SDL's x11 driver.
source "$(dirname "$0")/lib.sh" "$1"

start_x
out="$WORK/input.out"
SDL_VIDEODRIVER=x11 bounded "$BUILD_DIR/test_input" --gtest_filter='InputOnX11.*' >"$out" 2>&1 || {
    cat "$out"
    fail "the input tests on the x11 driver failed"
}
cat "$out"
grep -q "SKIPPED" "$out" && fail "the input tests on the x11 driver were skipped"
grep -q "PASSED  ] 2 tests" "$out" || fail "the input tests on the x11 driver did not all run"
echo "input on x11: a warp's own motion is not read, a lost grab is taken again"
