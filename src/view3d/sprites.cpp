// Which statics and actors can be seen this frame, where they stand on
// screen, and the far-to-near drawing of them. Bonus items close in front of
// the player are collected here, while the statics are gathered.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "actors/actors.h"
#include "doors/doors.h"
#include "level/level_state.h"
#include "player/player.h"
#include "view3d/frame.h"
#include "view3d/view3d.h"

DrawList spriteDrawList;

void ResetDrawList() { spriteDrawList = DrawList{}; }

namespace {

// Nothing nearer than this (after the depth correction) is drawn.
constexpr int32_t nearestSprite = 0x5800;
// Statics stand at their tile's centre; actors are projected from a point
// a quarter tile nearer than their position, statics from an eighth.
constexpr int32_t staticDepthCorrection = 0x2000;
constexpr int32_t actorDepthCorrection = 0x4000;
// A bonus item is collected when it is less than a tile ahead and less than
// half a tile to the side.
constexpr int32_t pickupReach = 0x10000;
constexpr int32_t pickupHalfWidth = 0x7FFF;

int32_t RoundedProduct(int32_t a, int32_t b) {
    return static_cast<int32_t>((int64_t{a} * b + 0x8000) >> 16);
}

// The screen column of a point `side` to the side at `depth` ahead.
int32_t ProjectedColumn(int32_t side, int32_t depth) {
    return viewCentreColumn + static_cast<int32_t>(int64_t{side} * projectionScale / depth);
}

int32_t ProjectedHeight(int32_t depth) { return wallHeightFactor / (depth >> 8); }

bool AddToDrawList(int32_t x, int32_t height, int sprite, uint32_t flags) {
    if (drawListCount >= drawListSize - 1) return false;
    drawList[static_cast<size_t>(drawListCount++)] = {x, height, static_cast<int16_t>(sprite), flags};
    return true;
}

bool StaticTileSeen(const StaticObj& s) {
    if (s.seenCell) return *s.seenCell != 0;
    return s.cellX < 64 && s.cellY < 64 && seenTiles[s.cellX][s.cellY] != 0;
}

void GatherStatics() {
    for (StaticObj* s = staticList; s < laststatobj; ++s) {
        if (s->sprite == -1 || !StaticTileSeen(*s)) continue;
        const int32_t gx = (int32_t{s->cellX} << 16) - eyeX + 0x8000;
        const int32_t gy = (int32_t{s->cellY} << 16) - eyeY + 0x8000;
        const int32_t depth =
            RoundedProduct(gx, headingCos) - RoundedProduct(gy, headingSin) - staticDepthCorrection;
        const int32_t side = RoundedProduct(gx, headingSin) + RoundedProduct(gy, headingCos);

        int32_t x = 0, height = 0;
        if (depth >= nearestSprite) {
            x = ProjectedColumn(side, depth);
            height = ProjectedHeight(depth);
        }
        if (depth < pickupReach && side >= -pickupHalfWidth && side <= pickupHalfWidth &&
            (s->staticFlags & SF_Pickup)) {
            CollectItem(s);
            if (s->sprite == -1) continue;
        }
        if (height != 0) AddToDrawList(x, height, s->sprite, s->staticFlags);
    }
}

bool OpenTile(int x, int y) { return TileInGrid(x, y) && tileGrid[x][y] == 0; }

// An actor can be seen when a ray crossed its tile, or an open neighbour
// of it (a large sprite reaches into the tiles around it).
bool ActorMayBeSeen(const ActorObj& a) {
    const int x = a.cellX, y = a.cellY;
    if (!TileInGrid(x, y)) return false;
    if (seenTiles[x][y]) return true;
    static constexpr int neighbours[8][2] = {{0, -1}, {0, 1},  {-1, -1}, {-1, 0},
                                             {-1, 1}, {1, 1},  {1, 0},   {1, -1}};
    for (const auto& n : neighbours) {
        const int nx = x + n[0], ny = y + n[1];
        if (TileInGrid(nx, ny) && seenTiles[nx][ny] && OpenTile(nx, ny)) return true;
    }
    return false;
}

int16_t ClampToInt16(int32_t v) {
    return static_cast<int16_t>(std::clamp<int32_t>(v, std::numeric_limits<int16_t>::min(),
                                                    std::numeric_limits<int16_t>::max()));
}

void GatherActors() {
    for (ActorObj* a = playerActor->nextActor; a; a = a->nextActor) {
        const ActorState* state = a->curState;
        if (!state || state->sprite == 0) continue;
        if (!ActorMayBeSeen(*a)) {
            a->actorFlags &= ~AF_OnScreen;
            continue;
        }
        a->alwaysActive = 1;
        const int32_t gx = a->posX - eyeX, gy = a->posY - eyeY;
        a->viewDepth =
            RoundedProduct(gx, headingCos) - RoundedProduct(gy, headingSin) - actorDepthCorrection;
        a->viewSide = RoundedProduct(gy, headingCos) + RoundedProduct(gx, headingSin);
        if (a->viewDepth < nearestSprite) {
            a->screenHeight = 0;
            continue;
        }
        a->screenX = ClampToInt16(ProjectedColumn(a->viewSide, a->viewDepth));
        const int32_t height = ProjectedHeight(a->viewDepth);
        a->screenHeight = static_cast<uint16_t>(std::min<int32_t>(height, 0xFFFF));
        if (height == 0) continue;

        int sprite = state->sprite == -1 ? a->scratch : state->sprite;
        if (state->rotateMode != 0 && state->rotateMode != 2)
            sprite += SpriteRotation(playerActor->facing, a->screenX, ActorDirection(*a));
        AddToDrawList(a->screenX, height, sprite, a->actorFlags);
        a->actorFlags |= AF_OnScreen;
    }
}

// Draws the entries far to near: each pass takes the lowest height left
// (the first of equal ones) and marks it drawn.
void DrawGathered() {
    SpriteBatch batch;
    constexpr int32_t drawn = std::numeric_limits<int32_t>::max();
    for (int pass = 0; pass < drawListCount; ++pass) {
        int32_t lowest = drawn;
        DrawListEntry* pick = nullptr;
        for (int i = 0; i < drawListCount; ++i) {
            DrawListEntry& e = drawList[static_cast<size_t>(i)];
            if (e.height < lowest) {
                lowest = e.height;
                pick = &e;
            }
        }
        if (!pick) break;
        DrawScaledSprite(pick->x, pick->sprite, pick->height, pick->flags);
        pick->height = drawn;
    }
}

}  // namespace

int ActorDirection(const ActorObj& actor) {
    if (actor.kind == AK_Missile || actor.kind == AK_HeavyMissile) return actor.facing;
    const int h = actor.heading;
    return h >= 0 && h < headingCount ? headingAngle[static_cast<size_t>(h)] : 360;
}

int SpriteRotation(int viewerFacing, int screenX, int actorDirection) {
    const int view = viewerFacing + (viewCentreColumn - screenX) / 8;
    int a = (view - 180) - actorDirection + 22;
    a %= 360;
    if (a < 0) a += 360;
    return a / 45;
}

void DrawSprites() {
    drawListCount = 0;
    GatherStatics();
    GatherActors();
    DrawGathered();
}
