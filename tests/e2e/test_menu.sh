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

# A key held long enough for the menus' 5 ms polls to see it held, and
# shorter than their hold-off before a held direction repeats.
press() { to_window keydown "$1"; sleep 0.08; to_window keyup "$1"; }
# Waits (bounded) until two window shots a moment apart are the same: the
# fades are over and the menu is polling its controls again.
wait_still() {
    local i
    window_shot still-a
    for i in $(seq 1 25); do
        sleep 0.15
        window_shot still-b
        [ "$(difference still-a still-b)" = "0" ] && return 0
        mv "$WORK/still-b.png" "$WORK/still-a.png"
    done
    return 0
}
# Presses keys one after another, each once the screen has settled.
keys() {
    local k
    for k in "$@"; do
        wait_still
        press "$k"
        sleep 0.2
    done
}
# A 32-bit little-endian field of the settings file.
field() { od -An -t d4 -j "$1" -N 4 "$CFG" | tr -d ' '; }
# Distinct colours of a window shot: menus use few, the play screen many.
# Waits (bounded) until the window shows a screen that differs from shot $1.
wait_change() {
    local i
    for i in $(seq 1 40); do
        sleep 0.25
        window_shot "$2"
        [ "$(difference "$1" "$2")" != "0" ] && return 0
    done
    return 1
}
# Waits for the game to end and sets EXIT_STATUS. It must run in this shell,
# not in a command substitution: only the shell that started the game can
# wait for it and learn its status.
wait_exit() {
    local i
    for i in $(seq 1 100); do
        if ! game_alive; then
            EXIT_STATUS=0
            wait "$GAME_PID" || EXIT_STATUS=$?
            GAME_PID=""
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# ---- first run: sign-on, title, menu ----
start_game
WIN=$(wait_window) || fail "no game window"
sleep 1.5
window_shot signon
press space  # "Press a key"
wait_change signon rating || fail "the sign-on did not go on to the rating notice"
sleep 1
press space  # the rating notice
wait_change rating title || fail "the rating notice did not go on to the title"
sleep 1
press space  # leave the title pages for the menu
sleep 1.5
window_shot menu
[ "$(colours menu)" -ge 8 ] || fail "the main menu is nearly blank"
game_alive || fail "the game ended before the main menu"

# Change View: four steps down ("Save Game" is skipped), two sizes smaller,
# accept.
keys Down Down Down Down
window_shot menu-on-view
keys Return
sleep 0.8
window_shot view-size
keys Down Down
window_shot view-smaller
keys Return
sleep 1
window_shot menu-after-view

# Sound: effects "None".
keys Up Up Up
keys Return
sleep 0.8
window_shot sound
keys Return
window_shot sound-none
keys Escape
sleep 1
window_shot menu-after-sound

# New Game, episode 1, "Don't hurt me.".
keys Up Return
sleep 0.8
window_shot episodes
keys Return
sleep 0.8
window_shot difficulty
keys Up
window_shot difficulty-up
keys Return
sleep 3
game_alive || fail "the game ended on starting a level"
window_shot play
[ "$(colours play)" -ge 16 ] || fail "no play screen after the new game"

# Escape opens the panel over the game; Back to Game returns to it.
keys Escape
sleep 1.5
window_shot play-menu
[ "$(difference play play-menu)" != "0" ] || fail "Escape did not open the control panel"
keys Return
sleep 2
window_shot play-again
game_alive || fail "the game ended on returning from the panel"
[ "$(colours play-again)" -ge 16 ] || fail "no play screen after Back to Game"

# Quit: Escape, Escape for the question, N keeps the program, then Y.
keys Escape
sleep 1.5
keys Escape
sleep 0.8
window_shot quit-question
keys n
sleep 0.8
game_alive || fail "N ended the program"
keys Escape
sleep 0.8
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
sleep 2
window_shot second-menu
grep -q "using the defaults" "$WORK/game.out" && fail "the second start did not read the settings"
keys Escape
sleep 0.8
keys y
wait_exit || fail "the second run did not end after Y"
[ "$EXIT_STATUS" = "0" ] || fail "the second run ended with status $EXIT_STATUS"
cmp -s "$CFG" "$WORK/first.cfg" || fail "the settings changed between the two runs"

[ -n "$KEEP_ON_SUCCESS" ] && cp -r "$WORK" "$KEEP_ON_SUCCESS"
echo "menus driven: view size and sound kept, a game started and resumed, quit confirmed"
