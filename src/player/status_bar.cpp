// The status bar's fields and the player's face. Each field is a latched
// picture copied to its place on the 320 x 40 bar, which sits centred at
// the bottom of the screen.
#include "actors/actors.h"
#include "level/level_state.h"
#include "player/player.h"
#include "level/frame_state.h"
#include "sound/sound.h"
#include "sound/sound_ids.h"
#include "text/text.h"
#include "variants/variants.h"
#include "level/view_state.h"
#include "zu_vh/zu_vh.h"
#include "zu_vl/zu_vl.h"


namespace {

constexpr int barWidth = 320;
constexpr int barHeight = 40;

// Fields, in 8-pixel columns and rows from the bar's top.
struct FieldAt {
    int column;
    int row;
};
constexpr FieldAt levelField = {2, 16};
constexpr FieldAt scoreField = {6, 16};
constexpr FieldAt livesField = {14, 16};
constexpr FieldAt faceField = {17, 4};
constexpr FieldAt healthField = {21, 16};
constexpr FieldAt ammoField = {27, 16};
constexpr FieldAt key1Field = {30, 4};
constexpr FieldAt key2Field = {30, 20};
constexpr FieldAt weaponField = {32, 8};

// The second game's level 20 is the second part of the level before it and
// shows that level's number.
constexpr int carriedOverLevel = 20;
constexpr int carriedOverShownAs = 18;

// Copies the latch of a picture to a field's place.
void DrawField(FieldAt at, int picture) {
    if (StatusBarHidden() || !VL_HasFrame()) return;
    const FrameSize frame = VL_FrameSize();
    const int s = static_cast<int>(pixelScale);
    const int left = (frame.width - barWidth * s) / 2;
    const int top = frame.height - barHeight * s;
    VH_DrawLatchScaled(picture, left + at.column * 8 * s, top + at.row * s);
}

}  // namespace

bool StatusBarHidden() { return viewSizeStep == 21 && levelInPlay; }

void StatusNumber(int column, int row, int width, int32_t value) {
    if (width <= 0) return;
    // Digits from the right; cells left of the number stay blank.
    uint32_t rest = value < 0 ? 0u : static_cast<uint32_t>(value);
    bool started = false;
    for (int cell = width - 1; cell >= 0; --cell) {
        int picture = picDigitBlank;
        if (!started || rest != 0) {
            picture = picDigitFirst + static_cast<int>(rest % 10);
            rest /= 10;
            started = true;
        }
        DrawField({column + cell, row}, picture);
    }
}

void StatusLevel() {
    const int level = CurrentVariant().isSecondGame && gameProgress.levelIndex == carriedOverLevel
                          ? carriedOverShownAs
                          : gameProgress.levelIndex + 1;
    StatusNumber(levelField.column, levelField.row, 2, level);
}

void StatusScore() { StatusNumber(scoreField.column, scoreField.row, 6, gameProgress.score); }
void StatusLives() { StatusNumber(livesField.column, livesField.row, 1, gameProgress.lives); }
void StatusHealth() { StatusNumber(healthField.column, healthField.row, 3, gameProgress.health); }
void StatusAmmo() { StatusNumber(ammoField.column, ammoField.row, 2, gameProgress.ammo); }

void StatusKeys() {
    DrawField(key1Field, gameProgress.keys & 1 ? picKey1 : picNoKey);
    DrawField(key2Field, gameProgress.keys & 2 ? picKey2 : picNoKey);
}

void StatusWeapon() {
    const int weapon = gameProgress.weaponInHand;
    if (weapon >= 0 && weapon < weaponCount) DrawField(weaponField, picWeaponFirst + weapon);
}

void StatusFace(int picture) { DrawField(faceField, picture); }

int FacePictureFor(int health, int frame) {
    if (health > maxHealth) health = maxHealth;
    if (health <= 0) return picFaceDead;
    return picFaceFirst + 3 * ((maxHealth - health) / 16) + frame;
}

void DrawFaceStatus() {
    const GameProgress& g = gameProgress;
    const bool secondGame = CurrentVariant().isSecondGame;
    const int frame = g.facePose >= 0 && g.facePose <= 2 ? g.facePose : 0;
    if (SD_CurrentEffect() == soundGatlingPickUp)
        StatusFace(picFaceGrin);
    else if (g.health > 0)
        StatusFace(secondGame && godMode ? picFaceGod + frame : FacePictureFor(g.health, frame));
    else if (!secondGame && recentHurter && recentHurter->kind == AK_Vial)
        StatusFace(picFaceVial);
    else
        StatusFace(picFaceDead);
}

void UpdatePlayerFace() {
    if (DemoRulesActive()) {
        // A demo cannot wait on a sound, so the grin is counted in frames.
        if (grinTics > 0) {
            --grinTics;
            return;
        }
    } else if (SD_CurrentEffect() == soundGatlingPickUp) {
        return;
    }
    faceTics += frameTics;
    if (US_NextRandom() < faceTics) {
        int frame = US_NextRandom() >> 6;
        if (frame == 3) frame = 1;
        gameProgress.facePose = static_cast<int16_t>(frame);
        faceTics = 0;
        DrawFaceStatus();
    }
}
