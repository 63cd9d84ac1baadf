// The automap: a plan of the part of the level the player has seen, drawn
// over the whole play screen while the game waits, or over the 3D view
// while the game goes on. Walls take the average colour of their texture,
// doors and pick-ups colours of their own, and an arrow shows the player.
//
// It only reads the game world (the grids, doors, statics, the player and
// the tiles the view saw); nothing it does changes the game, so demos and
// saved games are the same with or without it.
#pragma once

#include <cstdint>

// What the map keeps during a level.
struct AutomapState {
    // Tiles the view has passed since the level started, indexed [x][y].
    uint8_t seen[64][64] = {};
    bool overlayOn = false;
    // Device-independent pixels per tile and the point the map is centred
    // on when it does not follow the player (tile units, Fixed16).
    int zoom = 5;
    bool follow = true;
    int32_t centreX = 0, centreY = 0;
    // The average palette colour of each wall page, worked out once per
    // page file (-1: not yet).
    int16_t pageColour[256];
    uint32_t pageFileStamp = 0;
};
extern AutomapState automapState;
// Forgets what was seen and the map's view, as at the start of a level.
void Automap_Reset();

// Adds this frame's seen tiles (viewEye.seenTiles) to the map.
void Automap_NoteSeen();

// Where the map goes on the screen, in device pixels.
struct MapRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// Draws the map into the frame buffer inside rect, cell device pixels to a
// tile. fill: paint the background and the seen floor first (the
// full-screen map), else only walls, doors, pick-ups and the player (the
// overlay).
void Automap_Draw(MapRect rect, bool fill, int cell);
// The size of a tile on the full-screen map or the overlay, in device
// pixels, at the current zoom.
int Automap_CellPixels(bool overlay);

// The full-screen map: shown over the play screen above the status bar
// until M or Escape; the game waits meanwhile. Arrow keys move the map,
// + and - zoom, F follows the player again.
void Automap_ShowFull();

// After each 3D frame is composed: notes what was seen and, with the
// overlay on, draws the map over the view. The view calls it.
void Automap_AfterCompose();

// The average colour, as a palette index of the live palette, of the wall
// page; the tests check it against the pages they write.
int Automap_PageColour(int page);
