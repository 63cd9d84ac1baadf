#!/usr/bin/env bash
# Builds Tolvane and starts it. Any arguments are passed to the game.
# With data files of your own in the current directory, the game plays
# them; otherwise it plays the free data set, written on first use into
# build-release/freedata: the first game's set, and the second game's
# beside it, which `scripts/run.sh --game cvd` plays.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$here/scripts/common.sh"
need_packages "${BUILD_PACKAGES[@]}"

cmake -S "$here" -B "$here/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DTOLVANE_TESTS=OFF -DTOLVANE_BENCH=OFF >/dev/null
cmake --build "$here/build-release" -j "$(jobs)"

game="$here/build-release/tolvane"
has_own_data() {
    local f
    for f in ./*; do
        case "$(basename "$f" | tr 'A-Z' 'a-z')" in
            vswap.*) return 0 ;;
        esac
    done
    return 1
}

if has_own_data; then
    exec "$game" "$@"
fi

gen="$here/build-release/tolvane-freedata"
data="$here/build-release/freedata"
if [ -x "$gen" ]; then
    # The set is written again whenever the generator itself has changed.
    stamp="$(cksum <"$gen")"
    if [ ! -f "$data/.complete" ] || [ "$(cat "$data/.complete")" != "$stamp" ]; then
        echo "Writing the free data set into $data"
        rm -rf "$data"
        mkdir -p "$data"
        # Both games' sets share the folder: their files differ by extension.
        "$gen" "$data"
        "$gen" "$data" --layout cvd
        echo "$stamp" >"$data/.complete"
    fi
    cd "$data"
fi
exec "$game" "$@"
