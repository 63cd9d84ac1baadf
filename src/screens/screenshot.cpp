// Screenshots of the frame buffer: "WSHOT000.BMP" onward in the current
// directory.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "imagefile/bmp_writer.h"
#include "screens/screens.h"
#include "zu_vl/zu_vl.h"

namespace {

constexpr int screenshotNames = 1000;

std::string NameOf(int n) {
    char name[16];
    std::snprintf(name, sizeof name, "WSHOT%03d.BMP", n % screenshotNames);
    return name;
}

bool Exists(const std::string& name) {
    std::FILE* f = std::fopen(name.c_str(), "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

// Creates the file only when no file of that name exists, so that a file
// someone else made in the meantime is never overwritten. A file left
// incomplete by a failed write is removed again.
bool WriteNewFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    const bool ok = ::close(fd) == 0 && done == bytes.size();
    if (!ok) std::remove(name.c_str());
    return ok;
}

// Replaces the file through a temporary one, so that it is either the old
// file or the complete new one.
bool ReplaceFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string temporary = name + ".part";
    std::remove(temporary.c_str());
    if (!WriteNewFile(temporary, bytes)) return false;
    if (std::rename(temporary.c_str(), name.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

std::vector<uint8_t> FrameBufferBmp() {
    if (!VL_HasFrame()) return {};
    uint8_t palette[256][3];
    for (int i = 0; i < 256; ++i) {
        palette[i][0] = livePalette[i].r;
        palette[i][1] = livePalette[i].g;
        palette[i][2] = livePalette[i].b;
    }
    const FrameSize size = VL_FrameSize();
    const uint8_t* pixels = VL_LockFrame();
    if (!pixels) return {};
    std::vector<uint8_t> bmp = EncodeBmp8(size.width, size.height, pixels,
                                          static_cast<size_t>(frameBufferPitch), palette);
    VL_UnlockFrame();
    return bmp;
}

}  // namespace

std::string ScreenshotName() {
    for (int n = 0; n < screenshotNames; ++n)
        if (!Exists(NameOf(n))) return NameOf(n);
    return NameOf(screenshotNames - 1);
}

bool TakeScreenshot() {
    const std::vector<uint8_t> bmp = FrameBufferBmp();
    if (bmp.empty()) return false;
    // A name can be taken between the look and the write; the next free
    // one is tried then.
    for (int n = 0; n < screenshotNames; ++n) {
        const std::string name = NameOf(n);
        if (Exists(name)) continue;
        if (WriteNewFile(name, bmp)) return true;
        if (!Exists(name)) return false;  // not writable at all
    }
    return ReplaceFile(NameOf(screenshotNames - 1), bmp);
}
