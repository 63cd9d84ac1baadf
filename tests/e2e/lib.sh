# Shared by the end-to-end tests: a private X server, the free data set and
# the real program in a real window.
# Usage: source lib.sh BUILD_DIR
set -euo pipefail
BUILD_DIR="$(cd "$1" && pwd)"
TOLVANE="$BUILD_DIR/tolvane"
FREEDATA="$BUILD_DIR/tolvane-freedata"

for tool in Xvfb xdotool import; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "skipped: $tool is not installed"
        exit 77
    fi
done

WORK="$(mktemp -d "${TMPDIR:-/tmp}/tolvane-e2e.XXXXXX")"
XVFB_PID=""
GAME_PID=""
# Asks a process to end and gives it 3 s before ending it by force. The
# game is stopped first, while its X server still runs: a client that loses
# its server in the middle of shutting down can hang in the X library.
end_process() {
    kill "$1" 2>/dev/null || true
    local i
    for i in $(seq 1 30); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.1
    done
    kill -9 "$1" 2>/dev/null || true
}
stop_game() {
    [ -n "$GAME_PID" ] || return 0
    end_process "$GAME_PID"
    GAME_PID=""
}
cleanup() {
    stop_game
    [ -z "$XVFB_PID" ] || end_process "$XVFB_PID"
    [ -n "${WATCHDOG_PID:-}" ] && kill "$WATCHDOG_PID" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

# No test may hang: a watchdog ends the whole script (and so its cleanup)
# well before ctest's own limit, and every X tool call has its own bound.
E2E_LIMIT="${TOLVANE_E2E_LIMIT:-500}"
( sleep "$E2E_LIMIT" >/dev/null 2>&1 </dev/null; echo "FAILED: the test ran longer than $E2E_LIMIT s" >&2; kill -TERM $$ ) &
WATCHDOG_PID=$!
bounded() { timeout -k 5 30 "$@"; }

# Starts Xvfb on the first free display number. Tests run side by side may
# pick the same number at once: the server that loses the display's lock
# exits, and the display counts as ours only once the lock names our server.
start_x() {
    local n
    for n in $(seq 90 140); do
        [ -e "/tmp/.X$n-lock" ] && continue
        Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
        XVFB_PID=$!
        export DISPLAY=":$n"
        local i
        for i in $(seq 1 50); do
            kill -0 "$XVFB_PID" 2>/dev/null || break
            if [ "$(tr -d ' \n' 2>/dev/null <"/tmp/.X$n-lock")" = "$XVFB_PID" ] &&
                xdotool getmouselocation >/dev/null 2>&1; then return 0; fi
            sleep 0.1
        done
        kill "$XVFB_PID" 2>/dev/null || true
    done
    echo "could not start Xvfb"
    exit 1
}

# Writes the free data set of layout $1 (default hm6) into $WORK/data.
make_data() {
    mkdir -p "$WORK/data"
    "$FREEDATA" "$WORK/data" --layout "${1:-hm6}"
}

# Starts the game in $WORK/data with the given options.
# In a sanitizer build the leak checker would turn a normal exit into status
# 1 over what SDL and the X libraries keep; the engine's own leaks are the
# unit tests' business.
start_game() {
    (cd "$WORK/data" && ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
        SDL_AUDIODRIVER="${TOLVANE_E2E_AUDIODRIVER:-dummy}" exec "$TOLVANE" --configdir "$WORK/config" "$@" \
        >"$WORK/game.out" 2>"$WORK/game.err") &
    GAME_PID=$!
}

# The id of the game's visible window, if it has one now.
find_window() {
    local id
    for id in $(bounded xdotool search --onlyvisible --pid "$GAME_PID" 2>/dev/null || true); do
        if bounded xdotool getwindowgeometry "$id" >/dev/null 2>&1; then
            echo "$id"
            return 0
        fi
    done
    return 1
}

# Waits (up to 60 s: a machine whose every core is busy starts the game
# slowly) until the game's window exists and is shown; prints its id. A
# window seen once is looked up again a moment later, since the display
# library may replace its first window while it sets up the renderer.
wait_window() {
    local id end=$((SECONDS + 60))
    while [ $SECONDS -le $end ]; do
        id=$(find_window || true)
        if [ -n "$id" ]; then
            sleep 0.3
            id=$(find_window || true)
            if [ -n "$id" ]; then echo "$id"; return 0; fi
        fi
        if ! kill -0 "$GAME_PID" 2>/dev/null; then
            echo "the game ended early:" >&2
            cat "$WORK/game.out" "$WORK/game.err" >&2
            return 1
        fi
        sleep 0.1
    done
    echo "no window appeared" >&2
    return 1
}

# Saves a screenshot of the whole screen as $WORK/$1.png.
shot() { bounded import -window root "$WORK/$1.png"; }

# Captures the game window alone as $WORK/$1.png. If the window went away
# (replaced by the display library), the game's current window is found
# again and WIN follows it.
window_shot() {
    local i
    for i in 1 2 3 4 5; do
        bounded import -window "$WIN" "$WORK/$1.png" 2>/dev/null && return 0
        game_alive || fail "the game ended while its window was captured"
        sleep 0.3
        WIN=$(find_window || echo "$WIN")
    done
    fail "the game window could not be captured"
}

# Prints the number of distinct colours in a screenshot.
colours() { bounded convert "$WORK/$1.png" -format '%k' info:; }

# Prints how many pixels differ between two screenshots.
difference() { bounded compare -metric AE "$WORK/$1.png" "$WORK/$2.png" null: 2>&1 || true; }

# A part of a window shot given in logical 320 x 200 coordinates:
# part_of SHOT X Y WIDTH HEIGHT NAME writes $WORK/SHOT-NAME.png.
part_of() {
    local dims w h
    dims=$(bounded identify -format '%w %h' "$WORK/$1.png")
    w=${dims% *}
    h=${dims#* }
    bounded convert "$WORK/$1.png" -crop "$(($4 * w / 320))x$(($5 * h / 200))+$(($2 * w / 320))+$(($3 * h / 200))" \
        +repage "$WORK/$1-$6.png"
}

game_alive() { kill -0 "$GAME_PID" 2>/dev/null; }

# Sends keys or text to the game window: to_window key|keydown|keyup|type
# ARGS... If the window went away (the display library may replace it while
# it sets up, later on a slow machine), the game's current window is found
# again, WIN follows it and the call is made once more.
to_window() {
    local what="$1"
    shift
    bounded xdotool "$what" --window "$WIN" "$@" 2>/dev/null && return 0
    game_alive || return 1
    sleep 0.2
    WIN=$(find_window || echo "$WIN")
    bounded xdotool "$what" --window "$WIN" "$@"
}

# Keys sent to the game window: struck, pressed down, let go, and held down
# for $2 seconds.
key() { to_window key "$@"; }
keys_down() {
    local k
    for k in "$@"; do to_window keydown "$k"; done
}
keys_up() {
    local k
    for k in "$@"; do to_window keyup "$k" || return 1; done
}
hold() { to_window keydown "$1"; sleep "$2"; to_window keyup "$1"; }

# Whether window shot $1 shows a level in play: the hand with the weapon at
# the foot of the view (the "get ready" plate before a level leaves only the
# border there, the tally its background or its figures).
in_play() {
    part_of "$1" 136 144 48 12 hand
    part_of "$1" 0 0 320 160 view
    [ "$(colours "$1-hand")" -ge 3 ] && [ "$(colours "$1-view")" -gt 16 ]
}

# Waits (bounded, $2 seconds, default 60) until a level is in play and its
# view has settled (two shots in a row alike there: its fade-in is over; the
# face on the status bar looks about on its own and is left out); the shot
# is left as $1. Further arguments are a check the shot must also pass,
# given the shot's name last.
wait_play() {
    local shot=$1 end=$((SECONDS + ${2:-60})) seen=""
    shift $(($# < 2 ? $# : 2))
    while [ $SECONDS -le $end ]; do
        window_shot "$shot"
        if in_play "$shot" && { [ $# -eq 0 ] || "$@" "$shot"; }; then
            if [ -n "$seen" ] && [ "$(difference "$shot-view" "$shot-seen")" = "0" ]; then
                rm -f "$WORK/$shot-seen.png"
                return 0
            fi
            cp "$WORK/$shot-view.png" "$WORK/$shot-seen.png"
            seen=yes
        else
            seen=""
        fi
        game_alive || fail "the game ended while waiting for a level in play"
        sleep 0.25
    done
    fail "no level in play within the time allowed (shot $shot)"
}

# The score on the status bar of window shot $1, left as $1-score.
score_of() { part_of "$1" 48 176 48 16 score; }

# The debug keys of a game started with --debugmode, once a level is in
# play (wait_play): unlocked with B, U and G held, which they are until the
# notice saying so shows; the notice waits for a key. Then Tab with a
# letter, held for $2 seconds (default 0.3).
unlock_debug_keys() {
    window_shot unlock-before
    keys_down b u g
    if ! wait_change unlock-before unlock-notice; then
        keys_up b u g
        fail "B, U and G held brought no notice"
    fi
    keys_up b u g
    wait_settled unlock-notice
    key Return
    after_key unlock-notice unlock-after
}
debug_key() {
    keys_down Tab "$1"
    sleep "${2:-0.3}"
    keys_up "$1" Tab
}

# One key of those given, held for 0.1 to 0.4 s, both drawn from $RANDOM; a
# key the window does not take is passed over.
random_key() {
    local key=${@:$((RANDOM % $# + 1)):1}
    to_window keydown "$key" 2>/dev/null || true
    sleep "0.$((RANDOM % 4 + 1))"
    to_window keyup "$key" 2>/dev/null || true
}

# Waits up to $1 seconds for a condition given as the remaining arguments.
wait_for() {
    local limit=$1 i
    shift
    for i in $(seq 1 $((limit * 10))); do
        "$@" && return 0
        game_alive || fail "the game ended while waiting for: $*"
        sleep 0.1
    done
    return 1
}

# Waits (bounded, about 20 s) until a window shot, left as $2, differs from
# shot $1.
wait_change() {
    local i
    for i in $(seq 1 100); do
        sleep 0.2
        window_shot "$2"
        [ "$(difference "$1" "$2")" != "0" ] && return 0
        game_alive || fail "the game ended while waiting for the screen to change"
    done
    return 1
}

# Waits until two window shots in a row, $2 seconds apart (default 0.25),
# are the same and show a picture (a blank screen between two fades is no
# settled screen): the fades are over and a menu polls its controls again.
# The last shot is left as $1. Fails after $3 seconds (default 30) without
# a settled screen.
wait_settled() {
    local pause=${2:-0.25} limit=${3:-30}
    local end=$((SECONDS + limit))
    window_shot "$1"
    while [ $SECONDS -le $end ]; do
        sleep "$pause"
        window_shot "$1-next"
        if [ "$(difference "$1" "$1-next")" = "0" ] && [ "$(colours "$1")" -ge 3 ]; then
            rm -f "$WORK/$1-next.png"
            return 0
        fi
        mv "$WORK/$1-next.png" "$WORK/$1.png"
    done
    fail "the screen did not settle within $limit s (shot $1)"
}

# The floor number on the status bar of window shot $1, left as $1-floor.
floor_of() { part_of "$1" 8 172 24 20 floor; }
# Whether shot $2 shows another floor number than shot $1.
other_floor() { floor_of "$1"; floor_of "$2"; [ "$(difference "$1-floor" "$2-floor")" != "0" ]; }

# After the level's end (shot $1 taken in play): waits (bounded) for the
# tally, which fills the screen above the status bar with its background,
# a band below its first lines left empty; the first shot of it is $2.
wait_tally() {
    tally_shown() {
        window_shot "$2"
        part_of "$2" 100 48 200 8 band
        [ "$(colours "$2-band")" -eq 1 ] && [ "$(difference "$1" "$2")" != "0" ]
    }
    wait_for 30 tally_shown "$@" || fail "no level tally (shot $2)"
}

# On the tally of the level of shot $1 (taken in play): waits (bounded)
# until the tally has counted and shows the score with its bonus on the
# status bar (the rest of the bar as in play: no fade is under way), its
# last step before it waits for a key; then leaves it with one Return and
# waits until the next level is in play, shot $2.
leave_tally() {
    local i
    score_of "$1"
    part_of "$1" 0 160 40 10 label
    for i in $(seq 1 300); do
        window_shot tally-counted
        score_of tally-counted
        part_of tally-counted 0 160 40 10 label
        [ "$(difference "$1-label" tally-counted-label)" = "0" ] &&
            [ "$(difference "$1-score" tally-counted-score)" != "0" ] && break
        game_alive || fail "the game ended during the tally"
        [ "$i" -lt 300 ] || fail "the tally did not show the score with its bonus"
        sleep 0.2
    done
    key Return
    wait_play "$2" 60 other_floor "$1"
}

# Waits until the screen differs from shot $1 (the game has taken a key)
# and has settled again; the shot is left as $2.
after_key() {
    wait_change "$1" "$2" || fail "the screen did not answer the key (shot $2)"
    wait_settled "$2"
}

# Sends key $1 (quick taps, as xdotool strikes them; several keys may be
# given as one argument, "Down Down") to a menu and waits until the screen
# has changed and settled again, the shot left as $2.
menu_move() {
    window_shot "$2-before"
    # shellcheck disable=SC2086
    key --delay 15 $1
    wait_change "$2-before" "$2" || return 1
    wait_settled "$2"
}

# Waits up to $1 seconds (default 10) for the game to end and sets
# EXIT_STATUS; returns 1 if it still runs. It must run in the test's own
# shell, not in a command substitution: only the shell that started the
# game can wait for it and learn its status.
wait_exit() {
    local i
    for i in $(seq 1 $((${1:-10} * 10))); do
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

# Losing the last life ends a warped game normally; only a failure counts.
ended_normally() {
    local status=0
    wait "$GAME_PID" || status=$?
    GAME_PID=""
    [ "$status" -eq 0 ] || fail "the game ended with status $status during random play"
    echo "the game ended normally (status 0) during random play"
}

fail() {
    echo "FAILED: $*"
    echo "--- game stdout"; cat "$WORK/game.out" || true
    echo "--- game stderr"; cat "$WORK/game.err" || true
    [ -n "${TOLVANE_E2E_KEEP:-}" ] && cp -r "$WORK" "$TOLVANE_E2E_KEEP" || true
    exit 1
}
