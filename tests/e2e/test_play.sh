#!/bin/bash
# The real program on the free data set, started straight into the first
# level: keys move the player and fire, the view and the status bar follow,
# and a minute of random keys does not bring it down.
source "$(dirname "$0")/lib.sh" "$1"

start_x
make_data hm6 >/dev/null || fail "the free data set could not be written"
start_game --zevlevel 0 --nowait --baby
WIN=$(wait_window) || fail "no game window"

# The 3D view (top 80%) and the status bar (bottom 20%) of a window shot.
view_of() { bounded convert "$WORK/$1.png" -gravity North -crop 100%x75%+0+0 +repage "$WORK/$1-view.png"; }
bar_of() { bounded convert "$WORK/$1.png" -gravity South -crop 100%x15%+0+0 +repage "$WORK/$1-bar.png"; }
hold() { to_window keydown "$1"; sleep "$2"; to_window keyup "$1"; }

sleep 2
game_alive || fail "the game ended on entering the level"
window_shot start
[ "$(colours start)" -ge 16 ] || fail "the level's view is nearly blank"

# Turning changes the view.
hold Left 0.7
sleep 0.3
window_shot turned
view_of start; view_of turned
[ "$(difference start-view turned-view)" != "0" ] || fail "turning left did not change the view"

# Walking changes it too.
hold Up 0.8
sleep 0.3
window_shot walked
view_of walked
[ "$(difference turned-view walked-view)" != "0" ] || fail "walking did not change the view"

# Firing the pistol uses a bullet: the ammunition field changes.
# The key is held for a while and the bar looked at again over a few
# seconds, since a busy machine may draw the frames late.
bar_of walked
fired=""
for i in 1 2 3 4 5; do
    hold Control_L 0.3
    sleep 0.5
    window_shot fired
    bar_of fired
    if [ "$(difference walked-bar fired-bar)" != "0" ]; then fired=1; break; fi
done
[ -n "$fired" ] || fail "firing did not change the status bar"

# A minute of random play.
keys=(Up Up Up Down Left Right Left Right Control_L space Alt_L 1 2 3 4 Shift_L)
end=$((SECONDS + ${TOLVANE_E2E_RANDOM_SECONDS:-60}))
RANDOM=4242
# Losing the last life ends a warped game normally; only a failure counts.
ended_normally() {
    local status=0
    wait "$GAME_PID" || status=$?
    GAME_PID=""
    [ "$status" -eq 0 ] || fail "the game ended with status $status during random play"
    echo "the game ended normally during random play"
}
while [ $SECONDS -lt $end ]; do
    if ! game_alive; then ended_normally; break; fi
    key=${keys[$((RANDOM % ${#keys[@]}))]}
    to_window keydown "$key" 2>/dev/null || true
    sleep "0.$((RANDOM % 4 + 1))"
    to_window keyup "$key" 2>/dev/null || true
done
if [ -n "$GAME_PID" ] && ! game_alive; then ended_normally; fi
[ -n "${TOLVANE_E2E_KEEP:-}" ] && cp -r "$WORK" "$TOLVANE_E2E_KEEP"
echo "level played: view and status bar follow the keys; random play survived"
