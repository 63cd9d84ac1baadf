// The player's death: the view turns toward the killer, the view dissolves
// to red, and one of the spare lives is taken.
#include <cmath>

#include "actors/actors.h"
#include "doors/doors.h"
#include "level/level_state.h"
#include "input/input.h"
#include "player/player.h"
#include "view3d/palette_flash.h"
#include "sound/sound.h"
#include "view3d/frame.h"
#include "view3d/view3d.h"
#include "zu_vl/zu_vl.h"
#include "sound/sound_ids.h"

namespace {

// PlayDeathTurn drives the sequence: DeathTurnTarget fixes one goal angle, DeathTurnStep moves the
// player's facing toward it once per rendered frame until the two are equal, and only then do the
// dissolve and the loss of a life follow. Angles are whole degrees that Normalised keeps in
// 0..359, which the loop's equality test relies on.
constexpr int deathColour = 4;
constexpr int deathDissolveFrames = 70;
constexpr int deathWaitTics = 100;
constexpr int fadeInSteps = 30;
// The view turns this many degrees per tic.
constexpr int turnPerTic = 2;

int Normalised(int angle) {
    // The remainder keeps the sign of the angle, so -90 stays -90 here and becomes 270 below.
    angle %= 360;
    return angle < 0 ? angle + 360 : angle;
}

// What the player has when he starts again with a spare life.
void RestorePlayer() {
    GameProgress& g = gameProgress;
    g.health = 100;
    g.ammo = 8;
    g.keys = 0;
    g.strongestWeapon = g.weaponInHand = g.selectedWeapon = 1;
    g.attackPhase = g.attackTimer = g.weaponPose = 0;
    pushTics = 0;
    pushOffset = 0;
    // Resets needed at every view size must stand above this return.
    if (viewSizeStep == 21) return;
    StatusKeys();
    StatusWeapon();
    StatusAmmo();
    StatusHealth();
    DrawFaceStatus();
    StatusLives();
}

}  // namespace

int DeathTurnTarget() {
    const ActorObj& player = *playerActor;
    if (killerActor) {
        constexpr double fullTurn = 6.283185314;
        // Map y grows southward, hence player minus killer: a killer due north gives a quarter
        // turn, 90 degrees.
        float a = std::atan2(static_cast<float>(player.posY - killerActor->posY),
                             static_cast<float>(killerActor->posX - player.posX));
        if (a < 0) a += static_cast<float>(fullTurn);
        const int t = static_cast<int>(a / fullTurn * 360);
        // A full turn rounded up in single precision is the angle 0.
        return Normalised(t);
    }
    // Without a killer the view turns right round, 270 to 90.
    const int f = Normalised(player.facing);
    return f < 180 ? f + 180 : f - 180;
}

int DeathTurnStep(int facing, int target, int degrees) {
    const int f = Normalised(facing), t = Normalised(target);
    int up, down;
    if (f <= t) {
        up = t - f;
        down = f - t + 360;
    } else {
        up = t - f + 360;
        down = f - t;
    }
    // From 350 to 10, up is 20 and down 340, so 6 degrees give 356; the last step is cut to what
    // remains and cannot overshoot.
    if (up < down) return Normalised(f + (degrees < up ? degrees : up));
    return Normalised(f - (degrees < down ? degrees : down));
}

void PlayDeathTurn() {
    ActorObj& player = *playerActor;
    if (paletteFadedOut) {
        RenderFrame3D();
        VL_FadeToPalette(0, 255, basePalette, fadeInSteps);
    }

    gameProgress.weaponInHand = -1;
    SD_PlaySound(soundPlayerDeath);

    const int target = DeathTurnTarget();
    player.facing = static_cast<int16_t>(Normalised(player.facing));
    while (player.facing != target) {
        // At least one tic counts, or a zero would stall the loop.
        const int tics = frameTics > 0 ? frameTics : 1;
        player.facing = static_cast<int16_t>(DeathTurnStep(player.facing, target, turnPerTic * tics));
        RenderFrame3D();
        MeasureFrameTics();
    }

    EndFlashPalette();
    VL_ShowFrame();
    VL_FillRect(viewLeft, viewTop, viewColumns, viewRows, deathColour);
    IN_ForgetKeys();
    VL_DissolveFrame(viewLeft, viewTop, viewColumns, viewRows, deathDissolveFrames, false);

    IN_WaitInput(deathWaitTics);
    SD_AwaitEffectEnd();
    SD_HaltDigitized();

    // Lives going from 0 to -1 means none was left, so nothing is restored.
    --gameProgress.lives;
    if (gameProgress.lives >= 0) RestorePlayer();
}
