#!/bin/bash
# What the game offers beyond the classic one, in a real window: the
# automap's keys, Alt+Enter between window and full screen, and a window the
# player resizes, which keeps the picture's aspect.
source "$(dirname "$0")/lib.sh" "$1"

start_x
make_data hm6 >/dev/null || fail "the free data set could not be written"
start_game --zevlevel 0 --nowait
WIN=$(wait_window) || fail "no game window"

# The level is in play once a settled screen shows the view, which fills
# the screen's left side too, where the "Get ready" notice leaves the plain
# border: twice in a row, since the play screen is drawn once before the
# notice comes.
view_settled() {
    wait_settled play
    part_of play 8 40 24 80 left
    [ "$(colours play-left)" -gt 2 ]
}
in_play() { view_settled && sleep 0.5 && view_settled; }
wait_for 60 in_play || fail "the level is not shown"
part_of play 0 0 320 160 view
# The status bar left of the face (which looks about by itself).
part_of play 0 160 130 40 bar
[ "$(colours play-view)" -gt 16 ] || fail "the level is not shown"

# M: the map of what was seen fills the screen above the status bar; the
# status bar stays.
key m
after_key play map
part_of map 0 0 320 160 view
part_of map 0 160 130 40 bar
[ "$(colours map-view)" -lt "$(colours play-view)" ] || fail "the view did not give way to the map"
[ "$(difference play-bar map-bar)" = "0" ] || fail "the status bar changed under the map"
# The game waits while the map is shown: the screen stays as it is.
sleep 1
window_shot map-later
[ "$(difference map map-later)" = "0" ] || fail "the map screen changed by itself"

# M again: back to the level.
key m
after_key map back
part_of back 0 0 320 160 view
[ "$(colours back-view)" -gt 16 ] || fail "the level did not come back after the map"

# O: the map over the view, while play goes on.
key o
after_key back overlay
part_of overlay 0 0 320 160 view
[ "$(difference back-view overlay-view)" != "0" ] || fail "no map over the view"
key o

# Alt+Enter: the whole screen, then the window again.
geometry() { bounded xdotool getwindowgeometry "$WIN" | sed -n 's/.*Geometry: //p'; }
root="$(bounded xdotool getdisplaygeometry | tr ' ' x)"
windowed="$(geometry)"
key alt+Return
is_full() { [ "$(geometry)" = "$root" ]; }
wait_for 10 is_full || fail "Alt+Enter did not go to full screen ($(geometry), screen $root)"
key alt+Return
is_windowed() { [ "$(geometry)" = "$windowed" ]; }
wait_for 10 is_windowed || fail "Alt+Enter did not come back to the window ($(geometry), was $windowed)"

# A window made wide by the player shows the picture at its aspect, with
# bars at the sides.
bounded xdotool windowsize "$WIN" 960 480
is_wide() { [ "$(geometry)" = "960x480" ]; }
wait_for 10 is_wide || fail "the window could not be resized ($(geometry))"
wait_settled wide
bounded convert "$WORK/wide.png" -crop 150x480+0+0 +repage "$WORK/wide-left.png"
bounded convert "$WORK/wide.png" -crop 150x480+810+0 +repage "$WORK/wide-right.png"
[ "$(colours wide-left)" -eq 1 ] && [ "$(colours wide-right)" -eq 1 ] ||
    fail "the resized window stretched the picture instead of keeping its aspect"
bounded convert "$WORK/wide.png" -crop 640x480+160+0 +repage "$WORK/wide-picture.png"
[ "$(colours wide-picture)" -gt 16 ] || fail "the resized window shows no picture"

stop_game
echo "passed"
