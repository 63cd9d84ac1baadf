// Feeds arbitrary bytes to the page file reader as a page file in memory
// and reads everything it loaded through the consumers' views: every wall
// as the ray caster takes it, every sprite page decoded, every digitized
// sound's bytes, and every sprite page the edition reaches drawn by the 3D
// view's own decoder (scaled in the view, partly off its edges, and as the
// weapon is drawn).
//
// Seeds: each layout's page file cut down to a few walls, sprites and
// sounds (the whole file would make every input a megabyte).
#include <algorithm>
#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "platform/fatal.h"
#include "sound/sound.h"
#include "variants/variants.h"
#include "view3d/frame.h"
#include "view3d/raycast_internal.h"
#include "view3d/view3d.h"
#include "zu_pm/pm_writer.h"
#include "zu_pm/zu_pm.h"

namespace {

using fuzz::Fatal;
using fuzz::ThrowingTrap;

volatile uint32_t sink;

void TouchEverything() {
    uint32_t sum = 0;
    for (int i = 0; i < pmPageCount; ++i) {
        const ByteView page = PM_GetPageView(i);
        if (page.size > 0) sum += page.data[0] + page.data[page.size - 1];
        if (i < pmFirstSpritePage) sum += WallPageTexels(i)[wallPageSize - 1];
        if (i >= pmFirstSpritePage && i < pmFirstSoundPage) {
            static uint8_t out[spritePixels];
            static bool covered[spritePixels];
            PM_DecodeSprite(page.data, static_cast<uint32_t>(page.size), out, covered);
        }
    }
    for (int i = 0; i < digiCount; ++i) {
        const ByteView sound = PM_DigiSoundView(i);
        if (sound.size) sum += sound.data[0] + sound.data[sound.size - 1];
    }
    sink = sum;
}

// Each sprite page the edition's sprites reach, once, through the drawing
// of play. Pages outside the sprite range are left to the page message.
void DrawSpritePages() {
    // The view's place in the frame buffer, as a frame's set-up leaves it;
    // no wall is drawn, so no column hides a sprite.
    viewPitch = frameBufferPitch;
    viewPixels = static_cast<uint8_t*>(frameBuffer->pixels) +
                 static_cast<ptrdiff_t>(viewTop) * viewPitch + viewLeft;
    static std::vector<bool> drawn;
    drawn.assign(pmPageCount, false);
    for (int logical = 0; logical < spriteIds; ++logical) {
        const int number = SpriteNumberOf(logical);
        if (number < 0) continue;
        const int page = number + pmFirstSpritePage;
        if (page >= pmPageCount || page >= pmFirstSoundPage || drawn[static_cast<size_t>(page)])
            continue;
        drawn[static_cast<size_t>(page)] = true;
        DrawScaledSprite(viewColumns / 2, logical, 90, 0);
        DrawScaledSprite(3, logical, 700, 0);
        DrawScreenSprite(viewColumns / 2, logical, 120);
    }
}

std::vector<fuzz::Bytes> Seeds(const fuzz::DataSet& set) {
    fuzz::UseLayout(set.layout);
    const fuzz::Bytes& vswap = set["vswap"];
    std::vector<fuzz::Bytes> seeds;
    SetFatalTrap(ThrowingTrap);
    try {
        PM_LoadPageFileFromMemory({vswap.data(), vswap.size()});
        SD_BuildDigiList();
        PageFileWriter small;
        auto page = [](int i) {
            const ByteView v = PM_GetPageView(i);
            return std::vector<uint8_t>(v.data, v.data + v.size);
        };
        for (int i = 0; i < std::min<int>(3, pmFirstSpritePage); ++i) small.AddRawPage(page(i));
        small.BeginSprites();
        for (int i = pmFirstSpritePage; i < std::min<int>(pmFirstSpritePage + 6, pmFirstSoundPage); ++i)
            small.AddRawPage(page(i));
        small.BeginSounds();
        for (int i = 0; i < std::min(digiCount, 3); ++i) {
            const ByteView s = PM_DigiSoundView(i);
            if (s.size) small.AddSound({s.data, s.data + std::min<size_t>(s.size, 1500)});
        }
        seeds.push_back(small.Build());
    } catch (const Fatal&) {
    }
    PM_ReleasePageFile();
    SetFatalTrap(nullptr);
    return seeds;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::WriteSeeds("pages", Seeds);
    fileExtension = "fz";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool viewReady = [] {
        fuzz::SetUpWorldOnce();
        return SetViewGeometry(304, 152);
    }();
    (void)viewReady;
    SetFatalTrap(ThrowingTrap);
    try {
        PM_LoadPageFileFromMemory({data, size});
        SD_BuildDigiList();
        TouchEverything();
        DrawSpritePages();
    } catch (const Fatal&) {
    }
    PM_ReleasePageFile();
    SetFatalTrap(nullptr);
    return 0;
}
