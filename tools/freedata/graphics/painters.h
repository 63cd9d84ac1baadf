// The painters of the graphics content, one file per family of pictures.
// Each painter returns a canvas of exactly the catalogue's size.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "freedata/art/canvas.h"
#include "freedata/art/letters.h"
#include "freedata/graphics/catalogue.h"
#include "freedata/layouts.h"

namespace gfx {

// The colours a game's art is drawn with, looked up once in its palette.
struct Colours {
    bool second = false;
    uint8_t black, white;
    uint8_t grey[16];    // dark .. light
    uint8_t accent[16];  // banners: red for the fortress, ember orange for the vault
    uint8_t metal[16];   // brass / steel
    uint8_t sky[16];     // night sky: blue for both, used behind titles
    uint8_t flesh[16];
    uint8_t green[16];
    uint8_t wood[16];
    uint8_t gold[16];
    uint8_t stone[16];   // the walls: warm grey in the fortress, blue-grey in the vault
};
const Colours& ColoursOf(bool secondGame);

struct PaintContext {
    const LayoutInfo& layout;
    const Entry& entry;
    const Colours& col;
    bool second() const { return layout.secondGame; }
};

// Title lettering of the given height class (1 small .. 4 huge).
art::LetterStyle TitleStyle(const Colours& c, int scale, bool warm = true);

// The colour of the menu backdrop at a screen point (with or without the
// banner bar the menus draw across the top).
uint8_t BackdropPixel(const Colours& col, int x, int y, bool banner);

// Shared scenery pieces.
void PaintStoneWall(art::Canvas& c, int x, int y, int w, int h, const Colours& col, uint32_t seed,
                    int brickW = 16, int brickH = 8);
void PaintNightSky(art::Canvas& c, int x, int y, int w, int h, const Colours& col, uint32_t seed);
void PaintFace(art::Canvas& c, int x, int y, const Colours& col, int hurt, int look, int mood,
               uint32_t seed);

// A face of one of the characters met in the games: 0 the hero, 1 the
// warden (officer's cap, moustache), 2 the jailer (bald, stubble), 3 the
// colonel (peaked cap, scar), 4 the sovereign (crown, beard), 5 the wraith
// (hooded, pale, glowing eyes).
void PaintCharacter(art::Canvas& c, int x, int y, const Colours& col, int character, uint32_t seed);

// Face moods.
enum FaceMood { MoodNormal = 0, MoodDead, MoodGrin, MoodGod, MoodIdleLeft, MoodIdleRight,
                MoodOuch, MoodPoisoned, MoodStern };

art::Canvas PaintMenuPicture(const PaintContext& ctx);
art::Canvas PaintStatusPicture(const PaintContext& ctx);
art::Canvas PaintScreenPicture(const PaintContext& ctx);
art::Canvas PaintFullPicture(const PaintContext& ctx);

std::vector<uint8_t> BuildFont(int id);
std::vector<uint8_t> BuildTiles(bool secondGame);
std::vector<uint8_t> BuildPalette(int id, bool secondGame);
std::vector<uint8_t> BuildTextPage(const LayoutInfo& layout, int id);
std::vector<uint8_t> BuildDemo(const LayoutInfo& layout, int id);
// The map built-in demo n (0..3) plays.
int DemoMap(const LayoutInfo& layout, int demo);

}  // namespace gfx
