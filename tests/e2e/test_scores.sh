#!/bin/bash
# The high-score table in the real program: a game that ends on its last
# life with a score enters the table and the player types a name; the name
# is kept in the settings file, and the next run shows it on the board that
# the main menu's "View Scores" opens.
source "$(dirname "$0")/lib.sh" "$1"

start_x
make_data hm6 >/dev/null || fail "the free data set could not be written"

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
# The board: the backdrop shows both right of the title and where the
# status bar's plate would be.
board_shown() {
    window_shot "$1"
    part_of "$1" 100 50 200 4 band
    part_of "$1" 10 166 16 16 corner
    [ "$(colours "$1")" -gt 4 ] && [ "$(colours "$1-band")" -eq 1 ] &&
        [ "$(colours "$1-corner")" -eq 1 ]
}
# The table's rows on a board shot.
table_of() { part_of "$1" 24 72 288 112 table; }

# ---- first run: a score, then the last life lost ----
start_game --zevlevel 0 --nowait --normal --debugmode
WIN=$(wait_window) || fail "no game window"
sleep 2
game_alive || fail "the game ended on entering the level"
keys_down b u g
sleep 0.5
keys_up b u g
sleep 0.5
press Return
sleep 0.5
# Tab+I: "Free items!" and 100000 points, more than any default entry.
keys_down Tab i
sleep 0.2
keys_up i Tab
sleep 0.5
press Return
sleep 0.5
# A death puts the score back to what it was when the level started: the
# points are made safe by finishing the level (Tab+E, the tally, a key).
keys_down Tab e
sleep 0.2
keys_up e Tab
sleep 3
press Return
sleep 4
game_alive || fail "the game ended after the tally"
# Tab+H hurts the player by 16; hit after hit until the board appears.
hits=0
until board_shown board0; do
    [ $hits -lt 200 ] || fail "no high-score board after $hits hits"
    keys_down Tab h
    sleep 0.1
    keys_up h Tab
    sleep 0.2
    hits=$((hits + 1))
done
echo "the board appeared after $hits hits"
# The name editor is open on the new entry; a hit sent as the board came
# up may have typed an "h" into it.
sleep 1
for i in 1 2 3; do press BackSpace; sleep 0.1; done
to_window type --delay 80 "Tester" || fail "the name could not be typed"
sleep 0.5
window_shot board1
press Return
# The game was warped into: it ends after the table, writing its settings.
for i in $(seq 1 100); do game_alive || break; sleep 0.2; done
game_alive && fail "the game did not end after the name was entered"
status=0
wait "$GAME_PID" || status=$?
GAME_PID=""
[ "$status" -eq 0 ] || fail "the first run ended with status $status"
grep -aq "Tester" "$WORK/config/tolvane.cfg" || fail "the settings file does not hold the name"

# ---- second run: the main menu's "View Scores" ----
start_game --nowait
WIN=$(wait_window) || fail "no game window in the second run"
sleep 3
# Save Game is disabled out of a game: five steps down reach "View Scores".
for i in 1 2 3 4 5; do press Down; sleep 0.3; done
press Return
wait_for 20 board_shown board2 || fail "\"View Scores\" showed no board"
table_of board0; table_of board1; table_of board2
before=$(difference board0-table board2-table)
after=$(difference board1-table board2-table)
echo "table pixels differing: from the unnamed entry $before, from the named one $after"
[ "$before" -gt "$after" ] || fail "the board of the second run does not show the name typed"
[ -n "${TOLVANE_E2E_KEEP:-}" ] && cp -r "$WORK" "$TOLVANE_E2E_KEEP"
echo "scores: a name entered on the last life was kept and shown again"
