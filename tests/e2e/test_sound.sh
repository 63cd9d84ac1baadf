#!/bin/bash
# The real program with SDL's disk audio driver: entering the first level
# plays its song, and firing the handgun plays the shot, both into the
# capture file, as the offline renders of the same data say they sound.
source "$(dirname "$0")/lib.sh" "$1"
command -v python3 >/dev/null 2>&1 || { echo "skipped: python3 is not installed"; exit 77; }

start_x
make_data hm6 >/dev/null || fail "the free data set could not be written"
export SDL_DISKAUDIOFILE="$WORK/capture.raw"
TOLVANE_E2E_AUDIODRIVER=disk start_game --zevlevel 0 --nowait --baby
WIN=$(wait_window) || fail "no game window"
level_up() { window_shot level && [ "$(colours level)" -ge 16 ]; }
wait_for 60 level_up || fail "the level did not come up"
wait_settled level
# The capture runs in real time: 176400 bytes a second.
capture_size() { stat -c %s "$WORK/capture.raw" 2>/dev/null || echo 0; }
# The song needs a moment from its start before the shot lands on it.
song_start=$(capture_size)
grown_by() { [ $(($(capture_size) - $1)) -ge "$2" ]; }
wait_for 30 grown_by "$song_start" 352800 || fail "the capture does not grow"
hold Control_L 0.3
# Two seconds of audio after the shot are in the file before it is judged.
shot_at=$(capture_size)
wait_for 30 grown_by "$shot_at" 352800 || fail "the capture stopped growing"
stop_game
[ -s "$WORK/capture.raw" ] || fail "the disk audio driver wrote nothing"

# The first map plays logical song 5, the archive's song 3 in this layout;
# the handgun is logical sound 25.
"$BUILD_DIR/tolvane-data" render-song "$WORK/data" 3 "$WORK/song.wav" >/dev/null || fail "render-song failed"
"$BUILD_DIR/tolvane-data" render-sound "$WORK/data" 25 "$WORK/shot.wav" --device digitized >/dev/null ||
    fail "render-sound failed"
python3 "$(dirname "$0")/sound_check.py" "$WORK/capture.raw" "$WORK/song.wav" "$WORK/shot.wav" ||
    fail "the capture does not hold the song and the shot"
echo "the capture holds the level's song and the shot"
