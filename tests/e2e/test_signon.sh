#!/bin/bash
# The real program on the free data set: the sign-on screen shows its
# "Press a key" bar, and a key press lets the program go on.
source "$(dirname "$0")/lib.sh" "$1"

start_x
make_data hm6 >/dev/null || fail "the free data set could not be written"
start_game
WIN=$(wait_window) || fail "no game window"

# Distinct colours in the bottom 5% of a window shot: the sign-on bar.
bar_colours() { bounded convert "$WORK/$1.png" -gravity South -crop 100%x5%+0+0 +repage -format '%k' info:; }

# Wait for the bar to be drawn (the window shows the sign-on first).
for i in $(seq 1 50); do
    sleep 0.2
    window_shot signon
    [ "$(bar_colours signon)" -ge 2 ] && break
done
game_alive || fail "the game ended at the sign-on screen"
[ "$(colours signon)" -ge 4 ] || fail "the sign-on picture is nearly blank"
[ "$(bar_colours signon)" -ge 2 ] || fail "no text in the sign-on bar"
grep -q "Game layout:" "$WORK/game.out" || fail "the edition was not reported"

# The program waits for the key: nothing changes on its own.
sleep 1
window_shot waiting
[ "$(difference signon waiting)" = "0" ] || fail "the sign-on screen changed without a key"

to_window key space
changed=""
for i in $(seq 1 50); do
    sleep 0.2
    window_shot after
    if [ "$(difference signon after)" != "0" ]; then changed=1; break; fi
done
[ -n "$changed" ] || fail "the key press did not let the program go on"
game_alive || fail "the game ended after the key press"
[ -n "${TOLVANE_E2E_KEEP:-}" ] && cp -r "$WORK" "$TOLVANE_E2E_KEEP"
echo "sign-on shown, key accepted"
