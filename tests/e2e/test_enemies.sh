#!/bin/bash
# Enemies in the real program on the free data set. On the hardest
# difficulty the second map of each game (the first game's first episode,
# the second game's own mission) opens with a fight: a guard facing the
# start a few tiles ahead and a patrol walking across the view; on the other
# difficulties, and on every other map, the start is quiet. Without a key pressed the soldiers move
# in the view and shoot the player (the health field changes); firing back
# kills one (the score field changes by the kill's points); then random keys
# with the enemies about do not bring the game down.
source "$(dirname "$0")/lib.sh" "$1"

start_x

# At 640x480 the status bar is the bottom 80 pixels, drawn at twice its
# size: its numbers stand on the bar's row 16, 16 pixels to a digit cell.
# The 3D view and its frame are everything above the bar.
view_of() { bounded convert "$WORK/$1.png" -crop 640x400+0+0 +repage "$WORK/$1-view.png"; }
# Health: three digit cells from column 21; score: six from column 6.
health_of() { bounded convert "$WORK/$1.png" -crop 48x32+336+432 +repage "$WORK/$1-health.png"; }
score_of() { bounded convert "$WORK/$1.png" -crop 96x32+96+432 +repage "$WORK/$1-score.png"; }
pixel() { bounded convert "$WORK/$1.png" -format "%[pixel:p{$2}]" info:; }

# Waits until the level is in play: the status bar's grey face is drawn
# where the title screen was. Generous, for a slow machine.
wait_level() {
    local i
    for i in $(seq 1 100); do
        game_alive || fail "the game ended before the level came up"
        window_shot waiting
        if [ "$(pixel waiting 100,390)" = "srgb(113,113,113)" ] &&
            [ "$(pixel waiting 360,400)" = "srgb(113,113,113)" ]; then
            return 0
        fi
        sleep 0.2
    done
    fail "the level did not come up"
}

# Polls for up to $3 seconds until crop $2 (view_of, health_of, score_of) of
# a new window shot differs from the one of shot $1; the new shot is left
# as $1-later.
changes_within() {
    local base=$1 crop=$2 seconds=$3 suffix
    suffix=${crop%_of}
    local end=$((SECONDS + seconds))
    while [ $SECONDS -le $end ]; do
        game_alive || fail "the game ended while waiting for the $suffix to change"
        window_shot "$base-later"
        "$crop" "$base-later"
        if [ "$(difference "$base-$suffix" "$base-later-$suffix")" != "0" ]; then return 0; fi
        sleep 0.25
    done
    return 1
}

# Losing the last life ends a warped game normally; only a failure counts.
ended_normally() {
    local status=0
    wait "$GAME_PID" || status=$?
    GAME_PID=""
    [ "$status" -eq 0 ] || fail "the game ended with status $status during random play"
    echo "the game ended normally (status 0) during random play"
}

# Random keys for $1 seconds on the game started with options $3...; a game
# that ends normally (the last life lost) is started again, so the keys
# meet enemies for the whole time.
random_play() {
    # Escape is left out: it reaches the control panel, which quits.
    local keys=(Up Up Up Down Left Right Left Right Control_L Control_L space Alt_L 1 2 3 4 Shift_L)
    local end=$((SECONDS + $1)) key
    RANDOM=$2
    shift 2
    while [ $SECONDS -lt $end ]; do
        if ! game_alive; then
            ended_normally
            start_game "$@"
            open_window
            wait_level
        fi
        key=${keys[$((RANDOM % ${#keys[@]}))]}
        to_window keydown "$key" 2>/dev/null || true
        sleep "0.$((RANDOM % 4 + 1))"
        to_window keyup "$key" 2>/dev/null || true
    done
    if ! game_alive; then ended_normally; fi
}

# Sets WIN to the game's window. A busy machine may take longer than one
# wait to map it.
open_window() {
    local tries
    WIN=""
    for tries in 1 2 3; do
        WIN=$(wait_window) && break
        game_alive || break
    done
    [ -n "$WIN" ] || fail "no game window"
}

# One game: layout $1, difficulty option $2, seconds of random play $3.
scenario() {
    local layout=$1 difficulty=$2 random_seconds=$3
    echo "--- $layout $difficulty"
    rm -rf "$WORK/data"
    make_data "$layout" >/dev/null || fail "the free data set $layout could not be written"
    start_game --zevlevel 1 --nowait "$difficulty"
    open_window
    wait_level

    # No key pressed: the soldiers move in the view.
    window_shot "$layout-quiet"
    view_of "$layout-quiet"
    health_of "$layout-quiet"
    score_of "$layout-quiet"
    changes_within "$layout-quiet" view_of 10 || fail "nothing moved in the view ($layout)"
    # ... and shoot: the health field changes.
    changes_within "$layout-quiet" health_of 15 || fail "no enemy shot the player ($layout)"
    echo "$layout: soldiers move in the view and shoot the player"

    # Firing back at the soldiers in front kills one: its points show in
    # the score. The pistol fires once per press.
    local shots=0 killed=""
    window_shot "$layout-firing"
    score_of "$layout-firing"
    while [ $shots -lt 40 ]; do
        game_alive || fail "the game ended while the player fired ($layout)"
        to_window keydown Control_L
        sleep 0.15
        to_window keyup Control_L
        sleep 0.35
        shots=$((shots + 1))
        window_shot "$layout-firing-later"
        score_of "$layout-firing-later"
        if [ "$(difference "$layout-firing-score" "$layout-firing-later-score")" != "0" ]; then
            killed=yes
            break
        fi
    done
    [ -n "$killed" ] || fail "firing at the soldiers scored no kill ($layout)"
    echo "$layout: a soldier died after $shots presses of fire"

    random_play "$random_seconds" 4242 --zevlevel 1 --nowait "$difficulty"
    if [ -n "$GAME_PID" ]; then
        game_alive || fail "the game is gone after random play ($layout)"
        stop_game
    fi
    echo "$layout: random play with enemies about survived"
}

scenario hm6 --hard "${TOLVANE_E2E_RANDOM_SECONDS:-60}"
scenario cvd --hard "${TOLVANE_E2E_SECOND_RANDOM_SECONDS:-20}"
[ -n "${TOLVANE_E2E_KEEP:-}" ] && cp -r "$WORK" "$TOLVANE_E2E_KEEP"
echo "enemies walk, shoot and die in both games' hard opening fights; random play survived"
