// Fuzzes the text-page layout. The input is the marked-up text itself,
// held in a buffer of exactly its size: the page scan and the layout of
// every page (forward, then back to the first) run over it with drawing
// operations that only check what they are given. Fatal errors (a text
// without ^E, a page without ^P, a word too long) are turned into
// exceptions.
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz_support.h"
#include "platform/fatal.h"
#include "screens/text_pages.h"

namespace {

using fuzz::Fatal;
using fuzz::ThrowingTrap;

uint16_t Measure(const char* word) { return static_cast<uint16_t>(5 * std::strlen(word)); }
void DrawWord(int, int, const char* word, uint8_t) {
    if (std::strlen(word) >= pageWordLimit + 16) std::abort();  // longer than any word or label
}
void DrawPicture(int, int, int) {}
PicSize Size(int picture) {
    return PicSize{static_cast<uint16_t>(picture % 320), static_cast<uint16_t>(picture % 200)};
}
void Fill(int, int, int, int, int) {}
void Load(int) {}
void Show() {}
void Sleep(uint32_t) {}
const PageOps ops = {Measure, DrawWord, DrawPicture, Size, Fill, Load, Show, Sleep};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetFatalTrap(ThrowingTrap);
    SetPageOps(&ops);
    const std::vector<uint8_t> text(data, data + size);
    try {
        CacheLayoutGraphics(TextView{text.data(), text.size()});
        // No page may take the reader past the end or lose its place.
        for (int page = 0; page < pageState.pageCount && page < 64; ++page) {
            PageLayout(true);
            if (pageState.position > text.size()) std::abort();
        }
        while (PageBack()) PageLayout(true);
    } catch (const Fatal&) {
    }
    SetPageOps(nullptr);
    return 0;
}
