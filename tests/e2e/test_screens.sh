#!/bin/bash
# The screens around the levels in the real program: with the debug keys
# unlocked, a screenshot is written with Tab+P, and Tab+E ends the level with
# the tally, after which the next level is played.
source "$(dirname "$0")/lib.sh" "$1"

start_x
make_data hm6 >/dev/null || fail "the free data set could not be written"
start_game --zevlevel 0 --nowait --baby --debugmode
WIN=$(wait_window) || fail "no game window"
wait_play play

# The debug keys are unlocked with B, U and G held; a notice says so.
unlock_debug_keys

# Tab+P: the screenshot is written, then "Screenshot taken" waits for a key.
window_shot before-p
debug_key p
shot_written() { [ -s "$WORK/data/WSHOT000.BMP" ]; }
wait_for 10 shot_written || fail "no WSHOT000.BMP after Tab+P"
wait_change before-p shot-notice || fail "no notice after Tab+P"
wait_settled shot-notice
key Return
wait_play play
identify "$WORK/data/WSHOT000.BMP" >/dev/null 2>&1 || fail "WSHOT000.BMP is not a readable BMP"
[ ! -e "$WORK/data/WSHOT001.BMP" ] || fail "one Tab+P wrote two screenshots"

# Tab+E ends the level: the tally fills the screen above the status bar
# with its background; below its first lines a band stays empty.
part_of play 100 48 200 8 band
[ "$(colours play-band)" -gt 1 ] || fail "the play view has no detail where the tally's band is"
debug_key e
wait_tally play tally
# The counting ends with the bonus added to the score; one key then leaves
# the screen, which waits, breathing, for it.
leave_tally play next

# The next level is in play with its own number on the status bar.
other_floor play next || fail "the status bar did not change with the level"

# Tab+Q quits normally.
# The game may be gone before the keys are let go.
debug_key q || true
wait_exit 20 || fail "Tab+Q did not quit"
[ "$EXIT_STATUS" -eq 0 ] || fail "Tab+Q ended with status $EXIT_STATUS"
[ -n "${TOLVANE_E2E_KEEP:-}" ] && cp -r "$WORK" "$TOLVANE_E2E_KEEP"
echo "screens: screenshot written, tally shown, next level entered, quit"
