#!/bin/bash
# The high-score table in the real program: a game that ends on its last
# life with a score enters the table and the player types a name; the name
# is kept in the settings file, and the next run shows it on the board that
# the main menu's "View Scores" opens.
source "$(dirname "$0")/lib.sh" "$1"

start_x
make_data hm6 >/dev/null || fail "the free data set could not be written"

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
wait_play play
unlock_debug_keys
# Tab+I: "Free items!" and 100000 points, more than any default entry; the
# notice waits for a key.
window_shot before-items
debug_key i 0.2
wait_change before-items items || fail "no notice after Tab+I"
wait_settled items
key Return
wait_play play
# A death puts the score back to what it was when the level started: the
# points are made safe by finishing the level (Tab+E, the tally, a key).
debug_key e 0.2
wait_tally play tally
leave_tally play next
# Tab+H hurts the player by 16; hit after hit until the board appears.
# A hit is struck only while the level is in play: the death sequence and
# the level's new start forget the keys held, and an H whose Tab was
# forgotten would be the help key.
hits=0
until board_shown board0; do
    [ $hits -lt 200 ] || fail "no high-score board after $hits hits"
    window_shot hit
    if in_play hit; then
        debug_key h 0.1 || true
        hits=$((hits + 1))
    fi
    sleep 0.2
done
echo "the board appeared after $hits hits"
# The board fades in: it is judged once it has settled.
wait_settled board0
# The name editor is open on the new entry; a hit sent as the board came
# up may have typed an "h" into it. The keys are typed quickly, as a player
# types them.
key --delay 15 BackSpace BackSpace BackSpace
to_window type --delay 20 "Tester" || fail "the name could not be typed"
wait_settled board1
key Return
# The game was warped into: it ends after the table, writing its settings.
wait_exit 20 || fail "the game did not end after the name was entered"
[ "$EXIT_STATUS" -eq 0 ] || fail "the first run ended with status $EXIT_STATUS"
grep -aq "Tester" "$WORK/config/tolvane.cfg" || fail "the settings file does not hold the name"

# ---- second run: the main menu's "View Scores" ----
start_game --nowait
WIN=$(wait_window) || fail "no game window in the second run"
menu_up() { window_shot menu && [ "$(colours menu)" -ge 8 ]; }
wait_for 30 menu_up || fail "no main menu in the second run"
wait_settled menu
# Save Game is disabled out of a game: five steps down reach "View Scores",
# struck quickly one after another.
menu_move "Down Down Down Down Down" menu-moved || fail "the main menu's cursor did not move"
key Return
wait_for 20 board_shown board2 || fail "\"View Scores\" showed no board"
wait_settled board2
table_of board0; table_of board1; table_of board2
before=$(difference board0-table board2-table)
after=$(difference board1-table board2-table)
echo "table pixels differing: from the unnamed entry $before, from the named one $after"
[ "$before" -gt "$after" ] || fail "the board of the second run does not show the name typed"
[ -n "${TOLVANE_E2E_KEEP:-}" ] && cp -r "$WORK" "$TOLVANE_E2E_KEEP"
echo "scores: a name entered on the last life was kept and shown again"
