// The weapon in the player's hand, the marks drawn over the view (the demo
// mark, the blinking mark of a boss's death view) and the crosshair.
#include "actors/actors.h"
#include "enemies/state_table.h"
#include "level/level_state.h"
#include "platform/clock.h"
#include "variants/variants.h"
#include "view3d/frame.h"
#include "view3d/view3d.h"
#include "zu_vl/zu_vl.h"

namespace {

// Logical sprites of the two marks.
constexpr int demoMarkSprite = 0;
constexpr int deathViewMarkSprite = 1;

void DrawOverView(int sprite) {
    DrawScreenSprite(viewColumns / 2, sprite, static_cast<unsigned>(viewRows) + 1);
}

}  // namespace

void DrawWeaponAndMarks() {
    const GameProgress& g = gameProgress;
    if (CurrentVariant().isSecondGame || !g.victoryRunning) {
        const int weapon = g.weaponInHand;
        if (weapon >= 0 && weapon < static_cast<int>(weaponSprites.size()))
            DrawOverView(weaponSprites[static_cast<size_t>(weapon)] + g.weaponPose);
        if (recordingDemo || playingDemo) DrawOverView(demoMarkSprite);
        return;
    }
    // The first game's final boss has fallen: the player stands frozen
    // watching it again, and the mark blinks every 32 tics.
    if (playerActor->curState == &stateTable[ST_ViewHold] && (ticClock() & 32))
        DrawOverView(deathViewMarkSprite);
}

void DrawCrosshair() {
    if (!crosshairOn || gameProgress.victoryRunning) return;
    const int health = gameProgress.health;
    const int colour = health >= 50 ? 2 : health >= 25 ? 6 : 4;
    const int s = static_cast<int>(pixelScale);
    const int width = VL_FrameSize().width, height = VL_FrameSize().height;
    const bool barHidden = viewSizeStep == 21 && levelInPlay;
    const int base = barHidden ? height : height - statusBarRows * s;
    const int cy = base / 2, cx = width / 2;
    for (int j = -(s - 1); j <= s - 1; ++j) {
        VL_HorizLine(cx - 2 * s, cy + j, 4 * s + 1, colour);
        VL_VertLine(cx + j, cy - 2 * s, 4 * s + 1, colour);
    }
}
