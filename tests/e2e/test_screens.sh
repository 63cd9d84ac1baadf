#!/bin/bash
# The screens around the levels in the real program: with the debug keys
# unlocked, a screenshot is written with Tab+P, and Tab+E ends the level with
# the tally, after which the next level is played.
source "$(dirname "$0")/lib.sh" "$1"

start_x
make_data hm6 >/dev/null || fail "the free data set could not be written"
start_game --zevlevel 0 --nowait --baby --debugmode
WIN=$(wait_window) || fail "no game window"

window_shot() { import -window "$WIN" "$WORK/$1.png"; }
# A part of a window shot given in logical 320 x 200 coordinates.
part_of() {
    local dims w h
    dims=$(identify -format '%w %h' "$WORK/$1.png")
    w=${dims% *}
    h=${dims#* }
    convert "$WORK/$1.png" -crop "$(($4 * w / 320))x$(($5 * h / 200))+$(($2 * w / 320))+$(($3 * h / 200))" \
        +repage "$WORK/$1-$6.png"
}
keys_down() { for k in "$@"; do to_window keydown "$k"; done; }
keys_up() { for k in "$@"; do to_window keyup "$k" || return 1; done; }
press() { to_window key "$1"; }
# Waits up to $1 seconds for a condition given as the remaining arguments.
wait_for() {
    local limit=$1 i
    shift
    for i in $(seq 1 $((limit * 5))); do
        "$@" && return 0
        game_alive || fail "the game ended while waiting for: $*"
        sleep 0.2
    done
    return 1
}

sleep 2
game_alive || fail "the game ended on entering the level"

# The debug keys are unlocked with B, U and G held; a notice says so.
keys_down b u g
sleep 0.5
keys_up b u g
sleep 0.5
press Return
sleep 0.5
window_shot play

# Tab+P: the screenshot is written, then "Screenshot taken" waits for a key.
keys_down Tab p
sleep 0.3
keys_up p Tab
shot_written() { [ -s "$WORK/data/WSHOT000.BMP" ]; }
wait_for 10 shot_written || fail "no WSHOT000.BMP after Tab+P"
sleep 0.3
press Return
identify "$WORK/data/WSHOT000.BMP" >/dev/null 2>&1 || fail "WSHOT000.BMP is not a readable BMP"
[ ! -e "$WORK/data/WSHOT001.BMP" ] || fail "one Tab+P wrote two screenshots"

# Tab+E ends the level: the tally fills the screen above the status bar
# with its background; below its first lines a band stays empty.
part_of play 100 48 200 8 band
[ "$(colours play-band)" -gt 1 ] || fail "the play view has no detail where the tally's band is"
keys_down Tab e
sleep 0.3
keys_up e Tab
tally_shown() {
    window_shot tally
    part_of tally 100 48 200 8 band
    [ "$(colours tally-band)" -eq 1 ] && [ "$(difference play tally)" != "0" ]
}
wait_for 20 tally_shown || fail "no level tally after Tab+E"
part_of tally 0 160 320 40 bar
# A key skips the counting, the next one leaves the screen, which waits,
# breathing, for it; a busy machine may take a while to count, so Return is
# pressed again until the next level shows.
sleep 2
press Return

# The next level: the view shows the level again and the status bar the
# new level number.
next_level() {
    press Return
    sleep 0.5
    window_shot next
    part_of next 0 0 320 160 view
    part_of next 0 160 320 40 bar
    part_of next 8 172 24 20 floor
    [ "$(colours next-view)" -gt 16 ] && [ "$(difference play-floor next-floor)" != "0" ]
}
part_of play 8 172 24 20 floor
wait_for 20 next_level || fail "the next level did not start after the tally"
part_of play 0 160 320 40 bar
[ "$(difference play-bar next-bar)" != "0" ] || fail "the status bar did not change with the level"

# Tab+Q quits normally.
# It is tried a few times: the keys may arrive while the new level is still
# being set up.
status=0
for try in 1 2 3; do
    sleep 1
    keys_down Tab q 2>/dev/null || true
    sleep 0.3
    keys_up q Tab 2>/dev/null || true
    for i in $(seq 1 25); do game_alive || break; sleep 0.2; done
    game_alive || break
done
if game_alive; then fail "Tab+Q did not quit"; fi
wait "$GAME_PID" || status=$?
GAME_PID=""
[ "$status" -eq 0 ] || fail "Tab+Q ended with status $status"
[ -n "${TOLVANE_E2E_KEEP:-}" ] && cp -r "$WORK" "$TOLVANE_E2E_KEEP"
echo "screens: screenshot written, tally shown, next level entered, quit"
