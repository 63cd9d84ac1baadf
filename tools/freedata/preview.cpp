// Contact sheets: every wall page, sprite and picture at its own size, each
// map as a plan, laid out in rows on a neutral background, and the sign-on
// screen.
#include "freedata/preview.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "freedata/content.h"
#include "freedata/levels/level_codes.h"
#include "freedata/levels/levels.h"
#include "imagefile/png_writer.h"
#include "screens/signon.h"
#include "zu_vl/zu_vl.h"

namespace {

struct Rgb {
    uint8_t r, g, b;
};

// An RGB sheet that grows downwards as tiles are added row by row.
class Sheet {
public:
    // The sheet starts with no rows at all. Place must reserve a cell before anything is drawn in
    // it, because Put drops pixels below the current height.
    Sheet(int width, Rgb background) : width_(width), background_(background) {}

    // Reserves a w x h cell; returns its top-left corner.
    std::pair<int, int> Place(int w, int h) {
        // The trailing gap counts towards the fit. On a 1092-wide sheet the 16th 64-pixel tile
        // starts at 1024 and ends exactly at 1092 with its gap, so it stays; the 17th wraps. The
        // second test keeps a cell wider than the sheet from wrapping off a row that is still
        // empty; Put then clips what sticks out.
        if (x_ + w + gap > width_ && x_ > gap) {
            x_ = gap;
            y_ += rowHeight_ + gap;
            rowHeight_ = 0;
        }
        const std::pair<int, int> at{x_, y_};
        x_ += w + gap;
        // A row is as tall as its tallest cell so far, so the sheet may grow again while a row is
        // being filled.
        rowHeight_ = std::max(rowHeight_, h);
        Grow(y_ + rowHeight_ + gap);
        return at;
    }

    void Put(int x, int y, Rgb c) {
        // Clipping here lets the drawing code pass any coordinate without checking it first.
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
        uint8_t* p = &rgb_[(static_cast<size_t>(y) * width_ + x) * 3];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
    }

    bool Write(const std::string& path) const {
        return WritePng(path, width_, height_, rgb_.data());
    }

    static constexpr int gap = 4;

private:
    // Keeps what is already drawn: the width never changes, so resizing only appends rows and old
    // pixels keep their offsets.
    void Grow(int height) {
        if (height <= height_) return;
        rgb_.resize(static_cast<size_t>(width_) * height * 3);
        // Only the new rows get the background. Put2 is needed because height_ still holds the old
        // value and Put would reject these rows; height_ is raised once they are filled.
        for (int y = height_; y < height; ++y)
            for (int x = 0; x < width_; ++x) Put2(x, y, background_);
        height_ = height;
    }
    // Same as Put without the bounds check, so the caller must have resized rgb_ first.
    void Put2(int x, int y, Rgb c) {
        uint8_t* p = &rgb_[(static_cast<size_t>(y) * width_ + x) * 3];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
    }

    int width_;
    int height_ = 0;
    int x_ = gap, y_ = gap, rowHeight_ = 0;
    Rgb background_;
    std::vector<uint8_t> rgb_;
};

// The index is not checked, so the palette needs an entry for every pixel value an image uses.
Rgb ColourOf(const Colour* palette, uint8_t index) {
    return {palette[index].r, palette[index].g, palette[index].b};
}

// Draws a paletted image at (x, y), scale x scale pixels each; pixels equal
// to `transparent` (when >= 0) show a checker so holes are visible.
void DrawImage(Sheet& sheet, int x, int y, int w, int h, const uint8_t* pixels,
               const Colour* palette, int scale, int transparent = -1) {
    // Pixels are read row by row, w * h bytes in all, with no size check; callers must pass a
    // buffer at least that large.
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px) {
            const uint8_t v = pixels[py * w + px];
            for (int sy = 0; sy < scale; ++sy)
                for (int sx = 0; sx < scale; ++sx) {
                    const int ox = x + px * scale + sx, oy = y + py * scale + sy;
                    // The default of -1 can't equal a byte value, so an image drawn without a
                    // transparent index is fully opaque.
                    if (v == transparent) {
                        // The checker has 4-pixel squares aligned to the sheet, not the image: (0,
                        // 0) is dark, (4, 0) light and (4, 4) dark again.
                        const bool dark = ((ox / 4) + (oy / 4)) % 2 == 0;
                        sheet.Put(ox, oy, dark ? Rgb{96, 96, 104} : Rgb{120, 120, 128});
                    } else {
                        sheet.Put(ox, oy, ColourOf(palette, v));
                    }
                }
        }
}

bool WriteWalls(const PageContent& pages, const Colour* palette, const std::string& path) {
    // Wide enough for exactly 16 tiles a row, so page n sits at row n / 16, column n % 16; page 35
    // is in row 2, column 3, counting from 0.
    Sheet sheet(16 * (64 + Sheet::gap) + Sheet::gap, {40, 40, 48});
    for (const Image64& wall : pages.walls) {
        auto [x, y] = sheet.Place(64, 64);
        DrawImage(sheet, x, y, 64, 64, wall.pixels.data(), palette, 1);
    }
    return sheet.Write(path);
}

bool WriteSprites(const PageContent& pages, const Colour* palette, const std::string& path) {
    Sheet sheet(16 * (64 + Sheet::gap) + Sheet::gap, {40, 40, 48});
    for (const std::optional<Image64>& sprite : pages.sprites) {
        auto [x, y] = sheet.Place(64, 64);
        // An empty slot still takes its cell, which keeps later sprites at the position their
        // number gives.
        if (sprite) DrawImage(sheet, x, y, 64, 64, sprite->pixels.data(), palette, 1, pages.transparent);
    }
    return sheet.Write(path);
}

bool WritePictures(const GraphicsContent& graphics, const Colour* palette,
                   const std::string& path) {
    Sheet sheet(1344, {40, 40, 48});
    for (const auto& [logical, art] : graphics.pictures) {
        // Pictures without a size or with too few pixels are skipped, since DrawImage would read
        // past the end of their data.
        if (art.width <= 0 || art.height <= 0 ||
            art.pixels.size() < static_cast<size_t>(art.width) * art.height)
            continue;
        // Small pictures are doubled to be readable: 64 x 64 becomes 128 x 128, while 65 x 10
        // stays as it is.
        const int scale = art.width <= 64 && art.height <= 64 ? 2 : 1;
        auto [x, y] = sheet.Place(art.width * scale, art.height * scale);
        DrawImage(sheet, x, y, art.width, art.height, art.pixels.data(), palette, scale);
    }
    return sheet.Write(path);
}

// The mean colour of a wall's light face, so each map shows its materials.
std::vector<Rgb> WallColours(const PageContent& pages, const Colour* palette) {
    // The table is indexed by wall code. Entry 0 and codes whose page does not exist keep this
    // grey.
    std::vector<Rgb> colours(64, Rgb{160, 160, 160});
    for (int code = 1; code < 64; ++code) {
        // Walls come in pairs of pages and the first of each pair is used: code 1 reads page 0,
        // code 2 page 2, code 63 page 124.
        const size_t page = static_cast<size_t>(2 * code - 2);
        if (page >= pages.walls.size()) break;
        long r = 0, g = 0, b = 0;
        for (uint8_t v : pages.walls[page].pixels) {
            r += palette[v].r;
            g += palette[v].g;
            b += palette[v].b;
        }
        const long n = 64 * 64;
        colours[static_cast<size_t>(code)] = {static_cast<uint8_t>(r / n),
                                              static_cast<uint8_t>(g / n),
                                              static_cast<uint8_t>(b / n)};
    }
    return colours;
}

Rgb TileColour(uint16_t wall, const std::vector<Rgb>& walls) {
    // The lookup is unchecked and relies on IsWallCode accepting only codes within the 64-entry
    // table.
    if (lvl::IsWallCode(wall)) return walls[wall];
    if (lvl::IsDoorCode(wall)) {
        switch (lvl::DoorLock(wall)) {
            case 0: return {120, 200, 200};
            case 5: return {230, 230, 230};
            default: return {230, 200, 40};
        }
    }
    if (wall == lvl::kAmbushFloor) return {50, 30, 30};
    return {24, 24, 24};
}

// Object marks: the player start, enemies, items and decorations.
std::optional<Rgb> ObjectColour(uint16_t code) {
    // No mark, so the tile's own colour shows through. The tests below run in order, and any
    // nonzero code that none of them takes ends up red.
    if (code == 0) return std::nullopt;
    if (code >= 19 && code <= 22) return Rgb{255, 255, 255};
    if (code >= 23 && code <= 74) return Rgb{80, 150, 255};
    if (code == lvl::kObjPushWall) return Rgb{255, 0, 255};
    if (code >= 90 && code <= 97) return Rgb{90, 90, 90};
    if (code == lvl::kObjExitSpot) return Rgb{0, 255, 0};
    return Rgb{255, 50, 40};
}

bool WriteMaps(const LayoutInfo& layout, const PageContent& pages, const Colour* palette,
               const std::string& path) {
    const int cell = 4, side = 64 * cell;
    Sheet sheet(6 * (side + Sheet::gap) + Sheet::gap, {60, 60, 70});
    const std::vector<Rgb> walls = WallColours(pages, palette);
    for (const std::optional<LevelPlanes>& level : BuildLevels(layout.name)) {
        // A missing level takes no cell, so the maps after it move up one place.
        if (!level) continue;
        auto [ox, oy] = sheet.Place(side, side);
        auto code = [&](int x, int y) -> uint16_t {
            // Tiles outside the map count as wall code 1, so a border tile is judged by its
            // neighbours inside the map.
            if (x < 0 || y < 0 || x >= 64 || y >= 64) return 1;
            return level->walls[static_cast<size_t>(y * 64 + x)];
        };
        // Solid rock that no floor touches is left out, so the plan shows
        // only the walls a player can see.
        auto buried = [&](int x, int y) {
            // The tile itself and its eight neighbours must all be walls; a door or floor touching
            // even at a corner keeps the tile visible.
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (!lvl::IsWallCode(code(x + dx, y + dy))) return false;
            return true;
        };
        for (int ty = 0; ty < 64; ++ty)
            for (int tx = 0; tx < 64; ++tx) {
                // The buried colour equals this sheet's background, which makes such tiles vanish.
                const Rgb base = buried(tx, ty) ? Rgb{60, 60, 70} : TileColour(code(tx, ty), walls);
                const std::optional<Rgb> mark =
                    ObjectColour(level->objects[static_cast<size_t>(ty * 64 + tx)]);
                for (int sy = 0; sy < cell; ++sy)
                    for (int sx = 0; sx < cell; ++sx) {
                        // The mark fills the middle 2 x 2 of the 4 x 4 tile, leaving a ring that
                        // still shows the wall or floor beneath.
                        const bool centre = sx >= 1 && sx <= 2 && sy >= 1 && sy <= 2;
                        sheet.Put(ox + tx * cell + sx, oy + ty * cell + sy,
                                  mark && centre ? *mark : base);
                    }
            }
    }
    return sheet.Write(path);
}

// The program's own sign-on picture with the start-up's device meters and
// lamps drawn over it where the start-up puts them, so the sheet shows that
// they sit in the picture's panel.
bool WriteSignOn(bool secondGame, const Colour* palette, const std::string& path) {
    std::vector<uint8_t> picture = BuildSignOnPicture(secondGame);
    // Three meters of ten bars, each 6 x 5 pixels and stacked upwards every 8 rows: bar 0 covers
    // rows 163 to 167, bar 9 rows 91 to 95. The palette index drops by one per bar, from 108 to
    // 99, or from 79 to 70 for the second game.
    for (int column : {49, 89, 129})
        for (int i = 0; i < 10; ++i)
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 6; ++x)
                    picture[static_cast<size_t>((163 - 8 * i + y) * 320 + column + x)] =
                        static_cast<uint8_t>(secondGame ? 79 - i : 108 - i);
    // Each lamp is 12 x 2 pixels from column 164. Like the meters, it is written into the 320-wide
    // picture before scaling, so positions are in screen pixels.
    for (int lamp : {82, 105, 128, 151})
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 12; ++x) picture[static_cast<size_t>((lamp + y) * 320 + 164 + x)] = 14;
    // One picture at double size plus a gap on either side, 648 pixels wide.
    Sheet sheet(2 * 320 + 2 * Sheet::gap, {40, 40, 48});
    auto [x, y] = sheet.Place(640, 400);
    DrawImage(sheet, x, y, 320, 200, picture.data(), palette, 2);
    return sheet.Write(path);
}

}  // namespace

std::string WritePreview(const LayoutInfo& layout, const std::string& dir) {
    std::error_code ec;
    // The error code keeps this call from throwing. Its result is not used, because the directory
    // check below decides, and that also accepts a directory that already existed.
    std::filesystem::create_directories(dir, ec);
    if (!std::filesystem::is_directory(dir)) return "cannot create the preview directory " + dir;
    const Colour* palette = VL_StandardPalette(layout.secondGame);
    const PageContent pages = BuildPageContent(layout);
    const GraphicsContent graphics = BuildGraphicsContent(layout);
    auto in = [&](const char* name) { return (std::filesystem::path(dir) / name).string(); };
    // Writing stops at the first sheet that fails; those already written stay in the directory.
    if (!WriteWalls(pages, palette, in("walls.png")) ||
        !WriteSprites(pages, palette, in("sprites.png")) ||
        !WritePictures(graphics, palette, in("pictures.png")) ||
        !WriteMaps(layout, pages, palette, in("maps.png")) ||
        !WriteSignOn(layout.secondGame, palette, in("signon.png")))
        return "cannot write the contact sheets into " + dir;
    return {};
}
