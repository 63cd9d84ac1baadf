#!/bin/bash
# The control panel as a player meets it: past the sign-on and the title
# into the main menu, a smaller view and no sound effects, a new game on
# the second difficulty, Escape in play and back, quit through the menu
# with its question; a second start finds the settings kept.
# Screenshots of every step are kept in $TOLVANE_E2E_KEEP (default
# BUILD_DIR/e2e-menu-failure) when the test fails.
KEEP_ON_SUCCESS="${TOLVANE_E2E_KEEP:-}"
source "$(dirname "$0")/lib.sh" "$1"
: "${TOLVANE_E2E_KEEP:=$BUILD_DIR/e2e-menu-failure}"
rm -rf "$TOLVANE_E2E_KEEP"

start_x
make_data hm6 >/dev/null || fail "the free data set could not be written"
CFG="$WORK/config/tolvane.cfg"

# A key struck as xdotool strikes it: pressed and let go a few ms apart.
press() { key "$1"; }
# Strikes keys one after another, each once the screen has settled: the
# fades are over and the menu is polling its controls again.
keys() {
    local k
    for k in "$@"; do
        wait_settled still
        press "$k"
    done
}
# A 32-bit little-endian field of the settings file.
field() { od -An -t d4 -j "$1" -N 4 "$CFG" | tr -d ' '; }

# ---- first run: sign-on, title, menu ----
start_game
WIN=$(wait_window) || fail "no game window"
signon_up() { window_shot signon && [ "$(colours signon)" -ge 4 ]; }
wait_for 30 signon_up || fail "no sign-on screen"
wait_settled signon
press space  # "Press a key"
wait_change signon rating || fail "the sign-on did not go on to the rating notice"
wait_settled rating
press space  # the rating notice
wait_change rating title || fail "the rating notice did not go on to the title"
wait_settled title
press space  # leave the title pages for the menu
wait_change title menu || fail "the title did not give way to the main menu"
wait_settled menu
[ "$(colours menu)" -ge 8 ] || fail "the main menu is nearly blank"
game_alive || fail "the game ended before the main menu"

# Change View: four steps down ("Save Game" is skipped), struck quickly one
# after another, two sizes smaller, accept.
menu_move "Down Down Down Down" menu-on-view || fail "the main menu's cursor did not move"
keys Return
after_key still view-size
keys Down Down
after_key still view-smaller
keys Return
after_key still menu-after-view

# Sound: effects "None".
keys Up Up Up
keys Return
after_key still sound
keys Return
after_key still sound-none
keys Escape
after_key still menu-after-sound

# New Game, episode 1, "Don't hurt me.".
keys Up Return
after_key still episodes
keys Return
after_key still difficulty
keys Up
after_key still difficulty-up
keys Return
play_up() { window_shot play && [ "$(colours play)" -ge 16 ]; }
wait_for 30 play_up || fail "no play screen after the new game"
wait_settled play

# Escape opens the panel over the game; Back to Game returns to it.
keys Escape
wait_change play play-menu || fail "Escape did not open the control panel"
wait_settled play-menu
keys Return
again_up() { window_shot play-again && [ "$(colours play-again)" -ge 16 ]; }
wait_for 30 again_up || fail "no play screen after Back to Game"
wait_settled play-again
game_alive || fail "the game ended on returning from the panel"
[ "$(colours play-again)" -ge 16 ] || fail "no play screen after Back to Game"

# Quit: Escape, Escape for the question, N keeps the program, then Y.
keys Escape
keys Escape
after_key still quit-question
keys n
after_key still after-no
game_alive || fail "N ended the program"
keys Escape
keys y
wait_exit || fail "the program did not end after Y"
[ "$EXIT_STATUS" = "0" ] || fail "the program ended with status $EXIT_STATUS"
[ -f "$CFG" ] || fail "no settings file was written"
[ "$(stat -c %s "$CFG")" = "730" ] || fail "the settings file is not 730 bytes"
view=$(field 716)
[ "$view" -ge 4 ] && [ "$view" -lt 19 ] || fail "the smaller view size was not stored (found $view)"
[ "$(field 464)" = "0" ] || fail "the effect device was not stored (found $(field 464))"
grep -q "using the defaults" "$WORK/game.out" || fail "the first start did not say it used the defaults"
cp "$CFG" "$WORK/first.cfg"

# ---- second run: the settings are read back ----
start_game --nowait
WIN=$(wait_window) || fail "no game window on the second start"
second_up() { window_shot second-menu && [ "$(colours second-menu)" -ge 8 ]; }
wait_for 30 second_up || fail "no main menu on the second start"
grep -q "using the defaults" "$WORK/game.out" && fail "the second start did not read the settings"
keys Escape
keys y
wait_exit || fail "the second run did not end after Y"
[ "$EXIT_STATUS" = "0" ] || fail "the second run ended with status $EXIT_STATUS"
cmp -s "$CFG" "$WORK/first.cfg" || fail "the settings changed between the two runs"

[ -n "$KEEP_ON_SUCCESS" ] && cp -r "$WORK" "$KEEP_ON_SUCCESS"
echo "menus driven: view size and sound kept, a game started and resumed, quit confirmed"
