// Puts the graphics content of a layout together from the catalogue: every
// identifier the edition holds gets its picture or its chunk.
#include <stdexcept>

#include "freedata/content.h"
#include "freedata/graphics/catalogue.h"
#include "freedata/graphics/painters.h"
#include "variants/graphics_ids.h"

namespace {

// Both ends count, so a range given by its first and last identifier takes in the last one too.
bool InRange(int id, int lo, int hi) { return id >= lo && id <= hi; }

// The tests run in order and the first match picks the painter. An identifier that matches none
// goes to PaintMenuPicture, which ends in an emblem of the entry's own size, so an identifier
// missing from these tests still yields a picture that passes the size check in
// BuildGraphicsContent.
art::Canvas Paint(const gfx::PaintContext& ctx) {
    int id = ctx.entry.id;
    if (InRange(id, picWeaponFirst, picFaceVial) || id == statusBarPicture) return gfx::PaintStatusPicture(ctx);
    if (id == picMenuBackdrop || InRange(id, picTitleUpper, picFirstCast + castPictures - 1) || id == picTitle ||
        InRange(id, picCredits, picHiddenLower))
        return gfx::PaintFullPicture(ctx);
    if (InRange(id, picBreathIn, picVictor) || InRange(id, picSecretLevelMark, picFirstPrologue + prologuePictures - 1) ||
        id == picPause || id == picGetReady || id == picRatingNotice)
        return gfx::PaintScreenPicture(ctx);
    return gfx::PaintMenuPicture(ctx);
}

}  // namespace

GraphicsContent BuildGraphicsContent(const LayoutInfo& layout) {
    GraphicsContent content;
    const gfx::Colours& col = gfx::ColoursOf(layout.secondGame);
    for (int id : gfx::LayoutGraphics(layout)) {
        const gfx::Entry* entry = gfx::FindEntry(layout.secondGame, id);
        if (!entry) throw std::logic_error("graphics catalogue lacks identifier " + std::to_string(id));
        // There is no default: a new kind needs its own case, or its identifiers get neither
        // picture nor chunk.
        switch (entry->kind) {
            case gfx::Kind::Picture: {
                gfx::PaintContext ctx{layout, *entry, col};
                art::Canvas c = Paint(ctx);
                // Several painters use fixed sizes, such as 24 by 16 for the cursor, so painter
                // and catalogue must be changed together; a mismatch throws here.
                if (c.width != entry->width || c.height != entry->height)
                    throw std::logic_error("picture " + std::to_string(id) + " painted at the wrong size");
                content.pictures[id] = PictureArt{c.width, c.height, std::move(c.pixels)};
                break;
            }
            case gfx::Kind::Font: content.rawChunks[id] = gfx::BuildFont(id); break;
            case gfx::Kind::Tiles: content.rawChunks[id] = gfx::BuildTiles(layout.secondGame); break;
            case gfx::Kind::Palette: content.rawChunks[id] = gfx::BuildPalette(id, layout.secondGame); break;
            case gfx::Kind::TextPage: content.rawChunks[id] = gfx::BuildTextPage(layout, id); break;
            case gfx::Kind::Demo: content.rawChunks[id] = gfx::BuildDemo(layout, id); break;
        }
    }
    return content;
}
