#!/bin/bash
# Saved games in the real program: play a little, save into a slot under a
# typed name, quit; start again, load it from the menu and see the same
# view and status bar; then a quick save and a quick load during play.
source "$(dirname "$0")/lib.sh" "$1"

start_x
make_data hm6 >/dev/null || fail "the free data set could not be written"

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
level_up() { window_shot start && [ "$(colours start)" -ge 16 ]; }
wait_for 30 level_up || fail "the level did not come up"
wait_settled start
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
after_key slots naming
# The automatic name is the default; it is replaced by a typed one, typed
# quickly. Extra presses of BackSpace on an empty field do nothing.
key --delay 15 BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
to_window type --delay 20 "BASE CAMP"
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
wait_exit 10 || fail "the game did not quit"

# ---- a new start: the game loaded from the menu ----
# Without the sign-on wait the program comes up in the main menu.
start_game --nowait
WIN=$(wait_window) || fail "no game window after the restart"
menu_up() { window_shot menu && [ "$(colours menu)" -ge 8 ]; }
wait_for 30 menu_up || fail "no main menu after the restart"
wait_settled menu
menu_move "Down Down Down" menu-moved || fail "the main menu's cursor did not move"
key Return
wait_settled loadslots
key Return
# The level comes back (a "get ready" screen may come first).
after_key loadslots loading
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
