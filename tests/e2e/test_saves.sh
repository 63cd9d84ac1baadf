#!/bin/bash
# Saved games in the real program: play a little, save into a slot under a
# typed name, quit; start again, load it from the menu and see the same
# view and status bar; then a quick save and a quick load during play.
source "$(dirname "$0")/lib.sh" "$1"

start_x
make_data hm6 >/dev/null || fail "the free data set could not be written"

hold() { to_window keydown "$1"; sleep "$2"; to_window keyup "$1"; }
key() { to_window key "$@"; }
# The view (top 75%) and the status bar (bottom 15%) of a window shot; the
# face in the middle of the bar looks about on its own and is left out.
view_of() { bounded convert "$WORK/$1.png" -gravity North -crop 100%x75%+0+0 +repage "$WORK/$1-view.png"; }
bar_of() {
    bounded convert "$WORK/$1.png" -gravity South -crop 100%x15%+0+0 +repage \
        -fill black -draw "rectangle %[fx:w*0.40],0 %[fx:w*0.53],%[fx:h]" "$WORK/$1-bar.png" 2>/dev/null ||
    bounded convert "$WORK/$1.png" -gravity South -crop 100%x15%+0+0 +repage "$WORK/$1-bar.png"
}
pixels() { bounded convert "$WORK/$1.png" -format '%[fx:w*h]' info:; }
# Two parts are "the same" when under 1% of their pixels differ (the level's
# enemies may stir in the moments between the two shots).
same() { [ "$(difference "$1" "$2")" -le $(( $(pixels "$1") / 100 )) ]; }
# Waits (bounded) until a shot differs from the given one; $3 names it.
wait_change() {
    local i
    for i in $(seq 1 50); do
        sleep 0.2
        window_shot "$2"
        [ "$(difference "$1" "$2")" != "0" ] && return 0
    done
    return 1
}
# Waits (bounded) until two shots 0.4 s apart are alike: the screen has
# settled after a fade.
wait_settled() {
    local i
    window_shot "$1"
    for i in $(seq 1 30); do
        sleep 0.4
        window_shot "$1-next"
        if [ "$(difference "$1" "$1-next")" = "0" ]; then return 0; fi
        cp "$WORK/$1-next.png" "$WORK/$1.png"
    done
    return 0
}
# Waits (bounded) until the window's view and status bar match those of
# shot $1 again; the last shot taken is $2.
wait_same() {
    local i
    for i in $(seq 1 40); do
        window_shot "$2"
        view_of "$2"; bar_of "$2"
        if same "$1-view" "$2-view" && same "$1-bar" "$2-bar"; then return 0; fi
        sleep 0.5
    done
    return 1
}
slot_file="$WORK/config/savegam0.hm6"

# ---- a game played a little, then saved under a typed name ----
start_game --zevlevel 0 --nowait --baby
WIN=$(wait_window) || fail "no game window"
sleep 2
game_alive || fail "the game ended on entering the level"
window_shot start
view_of start; bar_of start
hold Left 0.5
hold Up 0.4
# A shot: the ammunition on the status bar goes down.
hold Control_L 0.4
sleep 1
# Each step waits for the screen to answer the key before the next one, so
# that a slow build (the sanitizers, a loaded machine) loses no key.
window_shot played
key F2
wait_change played slots-opening || fail "F2 did not open the save menu"
wait_settled slots
game_alive || fail "the game ended on opening the save menu"
key Return
# The name field opens on the chosen slot.
wait_change slots naming || true
wait_settled naming
# The automatic name is the default; it is replaced by a typed one.
# The line editor reads one key per poll: keys are spaced well apart. Extra
# presses of BackSpace on an empty field do nothing.
for i in 1 2 3 4 5 6; do key BackSpace; sleep 0.25; done
to_window type --delay 150 "BASE CAMP"
sleep 0.3
key Return
for i in $(seq 1 50); do [ -s "$slot_file" ] && break; sleep 0.2; done
[ -s "$slot_file" ] || fail "no slot file was written"
[ "$(head -c 9 "$slot_file")" = "BASE CAMP" ] || fail "the slot name is $(head -c 32 "$slot_file" | tr -d '\0')"
wait_settled saved
view_of saved; bar_of saved
[ "$(difference start-view saved-view)" != "0" ] || fail "the walk did not change the view"
[ "$(difference start-bar saved-bar)" != "0" ] || fail "the shot did not change the status bar"
ls "$WORK/config" | grep -q 'tmp-' && fail "a temporary file was left beside the slot"

key F10
sleep 0.5
key y
for i in $(seq 1 50); do game_alive || break; sleep 0.2; done
game_alive && fail "the game did not quit"
wait "$GAME_PID" || true
GAME_PID=""

# ---- a new start: the game loaded from the menu ----
# Without the sign-on wait the program comes up in the main menu.
start_game --nowait
WIN=$(wait_window) || fail "no game window after the restart"
sleep 2
wait_settled menu
# Each move of the cursor is waited for, so that a slow build (the
# sanitizers) loses no key.
for i in 1 2 3; do
    key Down
    wait_settled "menu-$i"
done
key Return
wait_settled loadslots
key Return
# The level comes back (a "get ready" screen may come first).
sleep 3
wait_settled loading
key Return
wait_same saved loaded || fail "the loaded view or status bar differs from the saved one ($(difference saved-view loaded-view) and $(difference saved-bar loaded-bar) pixels)"
game_alive || fail "the game ended loading the slot"

# ---- quick save and quick load in play ----
hold Right 0.6
sleep 0.5
window_shot moved
key F8
sleep 1.5
wait_settled quick
view_of quick; bar_of quick
hold Up 0.8
hold Left 0.6
sleep 0.5
window_shot away
view_of away
[ "$(difference quick-view away-view)" != "0" ] || fail "walking after the quick save did not change the view"
key F9
sleep 0.8
key y
wait_same quick back || fail "the quick load did not bring back the quick-saved view and status bar ($(difference quick-view back-view) and $(difference quick-bar back-bar) pixels)"
game_alive || fail "the game ended after the quick load"
[ -n "${TOLVANE_E2E_KEEP:-}" ] && cp -r "$WORK" "$TOLVANE_E2E_KEEP"
echo "saved under a typed name, loaded after a restart; quick save and quick load in play"
