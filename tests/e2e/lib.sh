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
# The game is asked to quit first and given time to, while its X server
# still runs: a client that loses its server in the middle of shutting down
# can hang in the X library.
stop_game() {
    [ -n "$GAME_PID" ] || return 0
    kill "$GAME_PID" 2>/dev/null || true
    local i
    for i in $(seq 1 30); do
        kill -0 "$GAME_PID" 2>/dev/null || break
        sleep 0.1
    done
    kill -9 "$GAME_PID" 2>/dev/null || true
    GAME_PID=""
}
cleanup() {
    stop_game
    if [ -n "$XVFB_PID" ]; then
        kill "$XVFB_PID" 2>/dev/null || true
        local i
        for i in $(seq 1 30); do
            kill -0 "$XVFB_PID" 2>/dev/null || break
            sleep 0.1
        done
        kill -9 "$XVFB_PID" 2>/dev/null || true
    fi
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

# Waits until the game's window exists and is shown; prints its id. A
# window seen once is looked up again a moment later, since the display
# library may replace its first window while it sets up the renderer.
wait_window() {
    local i id
    for i in $(seq 1 150); do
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

fail() {
    echo "FAILED: $*"
    echo "--- game stdout"; cat "$WORK/game.out" || true
    echo "--- game stderr"; cat "$WORK/game.err" || true
    [ -n "${TOLVANE_E2E_KEEP:-}" ] && cp -r "$WORK" "$TOLVANE_E2E_KEEP" || true
    exit 1
}
