/*
 * Turns the 8-bit frame buffer into a PNG for failure messages. DumpFrame picks the path,
 * WriteFramePng opens the pixels and passes them with the palette to IndexedToRgb, and the packed
 * RGB goes to the PNG writer. A frame that can't be written comes back as false, then as an empty
 * path.
 */
#include "support/frame_dump.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "imagefile/png_writer.h"
#include "zu_vl/vl_sdl.h"

namespace test {

std::vector<uint8_t> IndexedToRgb(const uint8_t* indexes, int width, int height, int pitch,
                                  const Colour* palette) {
    std::vector<uint8_t> rgb;
    if (!indexes || width <= 0 || height <= 0) return rgb;
    rgb.reserve(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    for (int y = 0; y < height; ++y) {
        // Steps by pitch, not width, so padding is skipped: with width 3 and pitch 4, row 2 starts
        // at byte 8.
        const uint8_t* row = indexes + static_cast<size_t>(y) * static_cast<size_t>(pitch);
        for (int x = 0; x < width; ++x) {
            const Colour& c = palette[row[x]];
            rgb.insert(rgb.end(), {c.r, c.g, c.b});
        }
    }
    return rgb;
}

bool WriteFramePng(const std::string& path) {
    if (!frameBuffer) return false;
    uint8_t* pixels = VL_BeginPixelAccess(frameBuffer);
    if (!pixels) return false;
    std::vector<uint8_t> rgb =
        IndexedToRgb(pixels, frameBuffer->w, frameBuffer->h, frameBuffer->pitch, livePalette);
    // The colours are already copied, so access can end before the file is written.
    VL_EndPixelAccess(frameBuffer);
    return WritePng(path, frameBuffer->w, frameBuffer->h, rgb.data());
}

std::string DumpFrame(const std::string& name) {
    std::filesystem::path dir;
    if (const char* chosen = std::getenv("TOLVANE_FRAME_DIR"); chosen && *chosen)
        dir = chosen;
    else
        dir = std::filesystem::temp_directory_path() / "tolvane-frames";
    // The error code keeps this call from throwing while a failure message is being built.
    std::error_code ignored;
    std::filesystem::create_directories(dir, ignored);
    const std::string path = (dir / (name + ".png")).string();
    return WriteFramePng(path) ? path : std::string();
}

}  // namespace test
