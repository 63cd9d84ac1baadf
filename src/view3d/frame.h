// The 3D frame after the walls: sprites, the weapon, the on-screen marks and
// the presentation; the play screen around the view, the view sizes and the
// player's death sequence.
#pragma once

#include <array>
#include <cstdint>

#include "level/view_state.h"
#include "variants/graphics_ids.h"

struct ActorObj;

// ---- settings and state of the play screen ----

// The settings are in viewSettings (level/view_state.h). The border colour
// (normalBorderColour unless the debug keys changed it), the crosshair
// setting and the debug frames-per-second counter:
inline constexpr auto& borderColour = viewSettings.borderColour;
inline constexpr auto& crosshairOn = viewSettings.crosshairOn;
inline constexpr auto& fpsCounterOn = viewSettings.fpsCounterOn;

// The status bar picture is statusBarPicture (variants/graphics_ids.h).
inline constexpr int statusBarRows = 40;

// ---- sprites ----

// One sprite to draw this frame. Heights are in 1/8 device pixels; they are
// kept in 32 bits so that very wide displays cannot overflow them.
struct DrawListEntry {
    int32_t x;       // screen column of the sprite's centre
    int32_t height;  // 0 once drawn
    int16_t sprite;  // logical sprite
    uint32_t flags;  // the static's or the actor's flags (not used for drawing)
};
inline constexpr int drawListSize = 250;
// The sprites of this frame; at most drawListSize - 1 entries are filled
// per frame.
struct DrawList {
    std::array<DrawListEntry, drawListSize> drawList{};
    int drawListCount = 0;
};
extern DrawList spriteDrawList;
// Empties the draw list.
void ResetDrawList();
inline constexpr auto& drawList = spriteDrawList.drawList;
inline constexpr auto& drawListCount = spriteDrawList.drawListCount;

// Logical sprite of each weapon's idle frame; the attack frame is added.
inline constexpr std::array<int, 4> weaponSprites = {514, 519, 524, 529};

// Which of the eight images of a rotating state an actor shows: 0..7 from
// the viewer's facing, the actor's screen column and the actor's own
// direction (its facing for missiles, else the compass angle of its heading,
// 360 for none).
int SpriteRotation(int viewerFacing, int screenX, int actorDirection);
int ActorDirection(const ActorObj& actor);

// Gathers the visible statics and actors into drawList (collecting the
// bonus items the player touches) and draws them far to near.
void DrawSprites();
// One sprite in the world, centred on screen column cx, height h in 1/8
// device pixels, clipped against columnHeights. Flags are not used.
void DrawScaledSprite(int cx, int sprite, int h, uint32_t flags);
// One sprite h device pixels tall without wall clipping (weapon and marks).
void DrawScreenSprite(int cx, int sprite, unsigned h);

// While a SpriteBatch lives, DrawScaledSprite and DrawScreenSprite only
// note their sprites; the outermost batch draws them all, in order, when it
// ends (over the drawing threads when they are large). Nothing may read
// or write the view's pixels in between.
class SpriteBatch {
public:
    SpriteBatch();
    ~SpriteBatch();
    SpriteBatch(const SpriteBatch&) = delete;
    SpriteBatch& operator=(const SpriteBatch&) = delete;

private:
    int exceptions;
};

// The sprites waiting in the batch, drawn into `count` view columns from
// firstColumn on, kept column after column (viewRows bytes each) at
// `columns`; and the batch emptied without drawing it (once that is done
// for every column).
bool SpriteBatchPending();
void DrawSpriteBatchColumns(uint8_t* columns, int firstColumn, int count);
void DropSpriteBatch();
// Forgets the kept decoded sprites and the batch scratch (not while a
// SpriteBatch lives).
void ResetSpriteScratch();

// ---- the frame ----

// Draws the weapon, or the demo mark, or the blinking mark of a boss's
// death view.
void DrawWeaponAndMarks();
// The crosshair in the middle of the view, coloured by health.
void DrawCrosshair();
// Walls, sprites, weapon, marks and crosshair of one frame into the frame
// buffer, which stays held (VL_UnlockFrame releases it); false when the
// frame buffer gives no pixel access.
bool ComposeFrame3D();
// One complete 3D frame (walls, sprites, weapon, marks) and its
// presentation; skipped when the frame buffer gives no pixel access.
void RenderFrame3D();
// Called by RenderFrame3D after each frame is composed, before it is
// shown (the automap notes what was seen and draws its overlay); nullptr
// for none.
using ComposedFrameHook = void (*)();
void SetComposedFrameHook(ComposedFrameHook hook);

// The frames-per-second counter (in framePresentation, level/view_state.h):
// frames and tics counted since the value shown was last worked out.
inline constexpr auto& fpsFramesCounted = framePresentation.fpsFramesCounted;
inline constexpr auto& fpsTicsCounted = framePresentation.fpsTicsCounted;
inline constexpr auto& fpsShown = framePresentation.fpsShown;

// ---- view size and the play screen ----

// Sets viewSizeStep and the view geometry for it.
void ApplyViewSize(int step);
// Draws the border a view size would have, then restores the current view.
void PreviewViewSize(int step);
// Fills the play area with borderColour and draws the bevel around the view.
void DrawViewFrame();
// Refills only the border strips outside the view and the bevel.
void RedrawViewFrameEdges();
// Fills the screen around the status-bar picture with colour c and its
// three darker neighbours.
void FillAroundStatusBar(int colour);
// The status-bar picture, the view frame and every status-bar field.
void DrawPlayScreenAll();
// The status bar over a whole-screen view (while Tab is held).
void OverlayStatusBar();

// ---- the death sequence ----

// The angle (degrees) the dead player turns to, and the turn toward it.
int DeathTurnTarget();
// One step of the turn from facing f toward t by at most `degrees`, the
// short way round (decreasing on a tie); returns the new facing.
int DeathTurnStep(int facing, int target, int degrees);
// The death sequence: the turn toward the killer, the red dissolve, the
// wait; then it takes one of the player's spare lives and, when one was
// left, restores the player's health, ammunition and weapons.
void PlayDeathTurn();
