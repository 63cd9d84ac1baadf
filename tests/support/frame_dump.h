// Writes what the frame buffer holds to a PNG, so that a failing test can
// show what it saw.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "zu_vl/zu_vl.h"

namespace test {

// Palette indexes (rows of pitch bytes) turned into RGB through a palette.
std::vector<uint8_t> IndexedToRgb(const uint8_t* indexes, int width, int height, int pitch,
                                  const Colour* palette);

// Writes the current frameBuffer through livePalette to path.
bool WriteFramePng(const std::string& path);

// Writes the current frame as <name>.png into $TOLVANE_FRAME_DIR, or into
// tolvane-frames under the temporary directory, and returns the file's path
// (empty when it could not be written). Meant for failure messages:
//   EXPECT_TRUE(ok) << "frame: " << test::DumpFrame("fade_end");
std::string DumpFrame(const std::string& name);

}  // namespace test
