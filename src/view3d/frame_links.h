// The player's pick-up routine, which the sprite pass calls. It belongs to
// the player; frame_links_weak.cpp gives a stand-in until the player's own
// definition is linked, which then takes its place.
#pragma once

struct StaticObj;

// The player collects a bonus item he touches (removing it, sprite -1, when
// taken).
void CollectItem(StaticObj* item);
