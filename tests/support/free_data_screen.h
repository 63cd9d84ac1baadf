// A free data set's pictures and fonts on a 320 x 200 display of SDL's
// dummy driver, for tests that draw the menus' and screens' pictures and
// text and then look at the frame buffer.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "options/options.h"
#include "paths/paths.h"
#include "support/free_data_set.h"
#include "support/input_script.h"
#include "variants/variants.h"
#include "zu_ca/zu_ca.h"
#include "zu_vl/vl_sdl.h"
#include "zu_vl/zu_vl.h"

namespace test {

class FreeDataScreen {
public:
    // layout: "hm6" (the first game), "cvd" (the second), ...
    explicit FreeDataScreen(const std::string& layout) {
        StartSdlForInput();
        ResetPathState();
        dataDir = SharedFreeDataSet(layout);
        fileExtension = graphicsExtension = audioExtension = layout;
        graphicsHeaderReduction = 0;
        SetCurrentVariant(IdentifyVariant(layout));
        ApplyVariantSettings(layout, layout);
        launchOptions.displayWidth = 320;
        launchOptions.displayHeight = 200;
        VL_OpenDisplay();
        CA_OpenGraphics();
    }
    ~FreeDataScreen() {
        CA_CloseGraphics();
        VL_CloseDisplay();
        ResetPathState();
    }
    FreeDataScreen(const FreeDataScreen&) = delete;
    FreeDataScreen& operator=(const FreeDataScreen&) = delete;

    // The colour index at logical (x, y).
    static uint8_t Pixel(int x, int y) {
        const auto* row = static_cast<const uint8_t*>(frameBuffer->pixels) +
                          static_cast<size_t>(y) * pixelScale * frameBuffer->pitch;
        return row[static_cast<size_t>(x) * pixelScale];
    }
};

}  // namespace test
