// Fuzzes the text-page layout. The input is the marked-up text itself,
// held in a buffer of exactly its size: the page scan and the layout of
// every page (forward, then back to the first) run over it with drawing
// operations that only check what they are given. Fatal errors (a text
// without ^E, a page without ^P, a word too long) are turned into
// exceptions.
//
// Seeds: each layout's help text and first end text.
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz_support.h"
#include "platform/fatal.h"
#include "screens/screens.h"
#include "screens/text_pages.h"
#include "zu_ca/ca_graphics.h"
#include "zu_ca/zu_ca.h"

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

std::vector<fuzz::Bytes> Seeds(const fuzz::DataSet& set) {
    return fuzz::GraphicsSeeds(set, [&](std::vector<fuzz::Bytes>& seeds) {
        for (int chunk : {helpTextChunk, firstEndTextChunk}) {
            CA_LoadGraphic(chunk);
            const ByteView text = CA_GraphicView(chunk);
            if (text.data) seeds.emplace_back(text.data, text.data + text.size);
        }
    });
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::WriteSeeds("text", Seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetFatalTrap(ThrowingTrap);
    SetPageOps(&ops);
    try {
        // The fuzzer's own copy of the input is exactly its size.
        CacheLayoutGraphics(TextView{data, size});
        // No page may take the reader past the end or lose its place.
        for (int page = 0; page < pageState.pageCount && page < 64; ++page) {
            PageLayout(true);
            if (pageState.position > size) std::abort();
        }
        while (PageBack()) PageLayout(true);
    } catch (const Fatal&) {
    }
    SetPageOps(nullptr);
    return 0;
}
