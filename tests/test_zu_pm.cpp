// The page file: reader, writer, sprite pages and the digitized-sound list.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <stdexcept>

#include "paths/paths.h"
#include "sound/sound.h"
#include "support/saved_state.h"
#include "support/test_support.h"
#include "sound/sound.h"
#include "variants/variants.h"
#include "view3d/raycast_internal.h"
#include "zu_pm/pm_writer.h"
#include "zu_pm/zu_pm.h"

namespace {

using Image = std::array<uint8_t, spritePixels>;
using Bytes = std::vector<uint8_t>;

uint16_t U16At(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

void SetU32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
void SetU16(Bytes& b, size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

// Lays out a page file field by field from explicit pages (nullopt: an
// empty page), the last one being the sound index, for layouts the writer
// never makes. Offsets and lengths can be patched afterwards:
// offset of page i at 6 + 4i, length at 6 + 4n + 2i.
Bytes Assemble(uint16_t firstSprite, uint16_t firstSound,
               const std::vector<std::optional<Bytes>>& pages) {
    const size_t n = pages.size();
    Bytes out(6 + 6 * n);
    SetU16(out, 0, static_cast<uint32_t>(n));
    SetU16(out, 2, firstSprite);
    SetU16(out, 4, firstSound);
    for (size_t i = 0; i < n; ++i) {
        if (!pages[i]) continue;
        SetU32(out, 6 + 4 * i, static_cast<uint32_t>(out.size()));
        SetU16(out, 6 + 4 * n + 2 * i, static_cast<uint32_t>(pages[i]->size()));
        out.insert(out.end(), pages[i]->begin(), pages[i]->end());
    }
    return out;
}

Bytes IndexEntries(const std::vector<std::pair<uint16_t, uint16_t>>& entries) {
    Bytes out;
    for (auto [start, length] : entries) {
        out.push_back(static_cast<uint8_t>(start));
        out.push_back(static_cast<uint8_t>(start >> 8));
        out.push_back(static_cast<uint8_t>(length));
        out.push_back(static_cast<uint8_t>(length >> 8));
    }
    return out;
}

Image Filled(uint8_t colour) {
    Image img;
    img.fill(colour);
    return img;
}

Image RandomImage(std::mt19937& rng, uint8_t transparent, int opaquePercent) {
    Image img;
    for (auto& px : img) {
        px = (static_cast<int>(rng() % 100) < opaquePercent)
                 ? static_cast<uint8_t>(rng() % 256)
                 : transparent;
    }
    return img;
}

Bytes Samples(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    Bytes s(n);
    for (auto& b : s) b = static_cast<uint8_t>(rng());
    return s;
}

class PageFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir = dir.str();
        fileExtension = "tst";
        SetCurrentVariant(0);
    }
    void TearDown() override {
        PM_ReleasePageFile();
    }

    std::string Path() const { return (dir / "vswap.tst").string(); }
    void Write(const Bytes& bytes) const { test::WriteFile(dir / "vswap.tst", bytes); }
    void Load(const Bytes& bytes) const {
        Write(bytes);
        PM_LoadPageFile();
    }
    std::string LoadMessage(const Bytes& bytes) const {
        Write(bytes);
        return test::FatalMessageOf([] { PM_LoadPageFile(); });
    }
    // The bytes of a digitized sound as the sound manager reaches them.
    static Bytes SoundBytes(const DigiSound& s) {
        const uint8_t* p = PM_GetPage(pmFirstSoundPage + static_cast<int>(s.startPage));
        return Bytes(p, p + s.length);
    }
    static uint32_t Position(int page) {
        return static_cast<uint32_t>(PM_GetPage(page) - PM_GetPage(0));
    }

    test::TempDir dir;
    test::SavedState<std::string, std::string> saved{dataDir, fileExtension};
};

void ExpectSpriteDecodesTo(int page, const Image& img, uint8_t transparent) {
    std::array<uint8_t, spritePixels> out{};
    std::array<bool, spritePixels> covered{};
    ASSERT_TRUE(PM_DecodeSprite(PM_GetPage(page), PM_GetPageSize(page), out.data(), covered.data()))
        << "page " << page;
    for (int i = 0; i < spritePixels; ++i) {
        ASSERT_EQ(covered[i], img[i] != transparent) << "page " << page << " pixel " << i;
        if (covered[i]) {
            ASSERT_EQ(out[i], img[i]) << "page " << page << " pixel " << i;
        }
    }
}

}  // namespace

// ---------------------------------------------------------------- round trips

TEST_F(PageFileTest, WallsSpritesAndSoundsComeBackExactly) {
    std::mt19937 rng(7);
    PageFileWriter w;
    std::vector<Image> walls;
    for (int k = 0; k < 3; ++k) {
        Image img;
        for (int i = 0; i < spritePixels; ++i) img[i] = static_cast<uint8_t>(rng());
        walls.push_back(img);
        w.AddWall(img);
    }

    // Sprites with their transparent colour; an empty page sits between them.
    std::vector<std::pair<Image, uint8_t>> sprites;
    sprites.push_back({RandomImage(rng, 255, 60), 255});
    sprites.push_back({RandomImage(rng, 0, 5), 0});
    sprites.push_back({Filled(17), 255});       // every pixel opaque
    sprites.push_back({Filled(9), 9});          // nothing opaque
    Image corners = Filled(255);
    corners[0] = 1;
    corners[spritePixels - 1] = 2;
    sprites.push_back({corners, 255});
    Image stripes = Filled(255);
    for (int y = 0; y < 64; ++y)
        for (int x = 20; x < 44; x += 3)
            if ((y / 5) % 2 == 0) stripes[y * 64 + x] = static_cast<uint8_t>(x + y);
    sprites.push_back({stripes, 255});
    for (size_t k = 0; k < sprites.size(); ++k) {
        w.AddSprite(sprites[k].first, sprites[k].second);
        if (k == 2) w.AddEmptyPage();
    }

    const std::vector<size_t> lengths = {1, 4095, 4096, 4097, 12345, 70001};
    std::vector<Bytes> sounds;
    for (size_t k = 0; k < lengths.size(); ++k) {
        sounds.push_back(Samples(lengths[k], static_cast<uint32_t>(k)));
        EXPECT_EQ(w.AddSound(sounds.back()), static_cast<int>(k));
    }
    Load(w.Build());

    EXPECT_EQ(pmPageCount, w.PageCount());
    EXPECT_EQ(pmFirstSpritePage, 3);
    EXPECT_EQ(pmFirstSoundPage, 10);
    for (int k = 0; k < 3; ++k) {
        ASSERT_EQ(PM_GetPageSize(k), 4096u);
        const uint8_t* page = PM_GetPage(k);
        for (int x = 0; x < 64; ++x)
            for (int y = 0; y < 64; ++y)
                ASSERT_EQ(page[x * 64 + y], walls[k][y * 64 + x]) << k << " " << x << "," << y;
    }
    int page = pmFirstSpritePage;
    for (size_t k = 0; k < sprites.size(); ++k) {
        ExpectSpriteDecodesTo(page++, sprites[k].first, sprites[k].second);
        if (k == 2) {
            EXPECT_EQ(PM_GetPageSize(page), 0u);
            EXPECT_EQ(PM_GetPage(page), PM_GetPage(page + 1));
            ++page;
        }
    }
    EXPECT_EQ(page, pmFirstSoundPage);

    // The sound pages follow each other unpadded; the index is padded when
    // they end at an odd position.
    const uint32_t soundEnd = Position(pmFirstSoundPage) + 1 + 4095 + 4096 + 4097 + 12345 + 70001;
    EXPECT_EQ(lastPagePadded, soundEnd % 2 == 1);
    SD_BuildDigiList();
    ASSERT_EQ(digiCount, static_cast<int>(sounds.size()));
    ASSERT_EQ(digiList.size(), sounds.size());
    const std::vector<uint32_t> startPages = {0, 1, 2, 3, 5, 9};
    for (size_t k = 0; k < sounds.size(); ++k) {
        EXPECT_EQ(digiList[k].startPage, startPages[k]) << k;
        EXPECT_EQ(digiList[k].length, sounds[k].size()) << k;
        EXPECT_EQ(SoundBytes(digiList[k]), sounds[k]) << k;
    }
    // Sounds are split into 4096-byte pages; the index keeps the low 16 bits.
    EXPECT_EQ(PM_GetPageSize(pmFirstSoundPage + 3), 4096u);
    EXPECT_EQ(PM_GetPageSize(pmFirstSoundPage + 4), 1u);
    const uint8_t* index = PM_GetPage(pmPageCount - 1);
    EXPECT_EQ(U16At(index + 5 * 4), 9);
    EXPECT_EQ(U16At(index + 5 * 4 + 2), 70001 & 0xFFFF);
}

TEST_F(PageFileTest, SpritesAreFoundThroughTheEditionsTable) {
    // Edition 0 maps logical sprites 0..49 to 0..49, lacks 50..53, and maps
    // 54.. to 50.. .
    PageFileWriter w;
    w.AddWall(Filled(3));
    for (int k = 0; k < 52; ++k) {
        Image img = Filled(0);
        img[k] = static_cast<uint8_t>(k + 1);
        w.AddSprite(img, 0);
    }
    Load(w.Build());
    EXPECT_EQ(SpritePageOf(0), 1);
    EXPECT_EQ(SpritePageOf(54), 51);
    EXPECT_EQ(PM_GetSprite(55), PM_GetPage(52));

    EXPECT_EQ(test::FatalMessageOf([] { SpritePageOf(50); }),
              "PM_GetSprite: Sprite 50 is not in this game version");
    EXPECT_EQ(test::FatalMessageOf([] { PM_GetSprite(9999); }),
              "PM_GetSprite: Sprite 9999 is not in this game version");
    PM_LoadPageFile();  // the fatal path released it
    // Logical 56 is sprite 52, page 53: past the sprites, in the index page;
    // 57 is page 54, outside the file.
    EXPECT_EQ(SpritePageOf(56), 53);
    EXPECT_EQ(test::FatalMessageOf([] { PM_GetSprite(57); }),
              "PM_GetPage: Tried to access illegal page: 54");
}

// ------------------------------------------------------------------ padding

TEST_F(PageFileTest, SpritePagesStartEvenAndThePreviousPageGrows) {
    // Wall section: an odd raw page. Sprite section: an empty page reached
    // at an odd position, a sprite, an odd-length sprite, another sprite.
    Image a = Filled(255);
    a[64 * 10 + 5] = 0x21;  // one texel: an odd page length
    Image b = Filled(255);
    b[64 * 3 + 1] = 0x41;
    b[64 * 4 + 1] = 0x42;  // two texels: even
    ASSERT_EQ(PM_EncodeSprite(a, 255).size() % 2, 1u);

    PageFileWriter w;
    w.AddRawPage({1, 2, 3});
    w.BeginSprites();
    w.AddEmptyPage();
    w.AddSprite(b, 255);
    w.AddSprite(a, 255);
    w.AddSprite(b, 255);
    w.AddSound(Samples(10, 1));
    Bytes file = w.Build();
    Load(file);

    EXPECT_EQ(PM_GetPageSize(0), 4u);  // 3 bytes and the pad
    EXPECT_EQ(PM_GetPage(0)[3], 0);
    EXPECT_EQ(PM_GetPageSize(1), 0u);
    EXPECT_EQ(PM_GetPage(1), PM_GetPage(2));
    const uint32_t aSize = static_cast<uint32_t>(PM_EncodeSprite(a, 255).size());
    EXPECT_EQ(PM_GetPageSize(3), aSize + 1);
    for (int p = 1; p <= 4; ++p) EXPECT_EQ(Position(p) % 2, 0u) << p;
    ExpectSpriteDecodesTo(2, b, 255);
    ExpectSpriteDecodesTo(3, a, 255);
    ExpectSpriteDecodesTo(4, b, 255);
    EXPECT_FALSE(lastPagePadded);  // 10 sound bytes keep the index even

    // The same file with the wall section made even: no pads at all.
    PM_ReleasePageFile();
    PageFileWriter even;
    even.AddRawPage({1, 2, 3, 4});
    even.AddSprite(b, 255);
    Load(even.Build());
    EXPECT_EQ(PM_GetPageSize(0), 4u);
    EXPECT_EQ(Position(1), 4u);
}

TEST_F(PageFileTest, OddSoundBeforeTheIndexPadsItAndTheLengthIgnoresThePad) {
    for (size_t length : {4097u, 4098u}) {
        PageFileWriter w;
        Bytes sound = Samples(length, 3);
        w.AddSound(sound);
        Load(w.Build());
        EXPECT_EQ(lastPagePadded, length % 2 == 1) << length;
        EXPECT_EQ(PM_GetPageSize(1), length - 4096 + length % 2) << length;
        SD_BuildDigiList();
        ASSERT_EQ(digiCount, 1);
        EXPECT_EQ(digiList[0].length, length);
        EXPECT_EQ(SoundBytes(digiList[0]), sound);
    }
}

// -------------------------------------------------------------- sound index

TEST_F(PageFileTest, SoundIndexEdgeCases) {
    struct Case {
        const char* name;
        std::vector<std::optional<Bytes>> soundPages;  // from the first sound page
        std::vector<std::pair<uint16_t, uint16_t>> entries;
        std::vector<uint32_t> expectedLengths;
    };
    const Bytes page4k(4096, 0x80);
    const std::vector<Case> cases = {
        // Pages hold 65540 bytes, the entry says 65530: the high bits come
        // from the pages only after taking one 65536 off.
        {"pages hold a little more than the sound",
         {page4k, page4k, page4k, page4k, page4k, page4k, page4k, page4k, page4k, page4k, page4k,
          page4k, page4k, page4k, page4k, page4k, Bytes(4, 0x80)},
         {{0, 65530}},
         {65530}},
        // A next entry starting at 0 is no end: the sound runs to the index.
        {"next entry starts at 0", {Bytes(10, 1), Bytes(20, 2)}, {{0, 30}, {0, 10}}, {30, 10}},
        // The next sound's start bounds this one.
        {"two sounds", {Bytes(10, 1), Bytes(20, 2)}, {{0, 10}, {1, 20}}, {10, 20}},
        // A start at or past the index page ends the list there.
        {"start past the pages ends the list", {Bytes(10, 1)}, {{0, 10}, {2, 5}, {0, 10}}, {10}},
        // Claims more than the pages hold: cut down to them.
        {"length beyond the pages", {Bytes(100, 1), Bytes(50, 2)}, {{0, 5000}, {1, 60}}, {100, 50}},
        // The index's pad byte is not part of the sound in front of it.
        {"claims the pad byte too", {Bytes(3, 1)}, {{0, 4}}, {3}},
        // An empty sound page among them.
        {"empty page", {Bytes(10, 1), std::nullopt, Bytes(20, 2)}, {{0, 30}}, {30}},
    };
    for (const Case& c : cases) {
        std::vector<std::optional<Bytes>> pages = {Bytes(4096, 7)};  // one wall
        pages.insert(pages.end(), c.soundPages.begin(), c.soundPages.end());
        pages.push_back(IndexEntries(c.entries));
        Load(Assemble(1, 1, pages));
        SD_BuildDigiList();
        ASSERT_EQ(digiCount, static_cast<int>(c.expectedLengths.size())) << c.name;
        for (size_t k = 0; k < c.expectedLengths.size(); ++k)
            EXPECT_EQ(digiList[k].length, c.expectedLengths[k]) << c.name << " " << k;
        PM_ReleasePageFile();
    }
}

TEST_F(PageFileTest, SoundIndexOddSizesAndStartsOutsideTheSoundPages) {
    // An index of 10 bytes holds two entries. The first sound page is 5 and
    // the pages end at 4, so entry 1 (start 1 < page count - 1) names page 6:
    // it has nothing, and the index's pad must not make its length wrap.
    Bytes index = IndexEntries({{0, 3}, {1, 9}});
    index.push_back(0xEE);
    index.push_back(0xEE);
    std::vector<std::optional<Bytes>> pages = {Bytes(3, 1), Bytes(3, 2), Bytes(3, 3), Bytes(4, 4),
                                               index};
    Load(Assemble(5, 5, pages));
    EXPECT_TRUE(lastPagePadded);
    SD_BuildDigiList();
    ASSERT_EQ(digiCount, 2);
    EXPECT_EQ(digiList[0].length, 0u);
    EXPECT_EQ(digiList[1].length, 0u);
}

TEST_F(PageFileTest, SoundListIsEmptyWithoutPageFileOrSounds) {
    SD_BuildDigiList();
    EXPECT_EQ(digiCount, 0);
    PageFileWriter w;
    w.AddWall(Filled(1));
    Load(w.Build());
    SD_BuildDigiList();
    EXPECT_EQ(digiCount, 0);
    EXPECT_EQ(PM_GetPageSize(1), 0u);
}

// --------------------------------------------------------- bad files, fatals

TEST_F(PageFileTest, IllegalOffsetsAreRejected) {
    // Pages at 24 (3 bytes), 27 (3 bytes), 30 (index, 4 bytes): file size 34.
    const Bytes good = Assemble(0, 1, {Bytes{1, 2, 3}, Bytes{4, 5, 6}, IndexEntries({{0, 3}})});
    ASSERT_EQ(good.size(), 34u);
    struct Case {
        int page;
        uint32_t offset;
    };
    for (Case c : {Case{1, 34}, Case{2, 34}, Case{1, 35}, Case{1, 23}, Case{2, 0xFFFFFFFF}}) {
        Bytes bad = good;
        SetU32(bad, 6 + 4 * static_cast<size_t>(c.page), c.offset);
        EXPECT_EQ(LoadMessage(bad), "Illegal page offset for page " + std::to_string(c.page) +
                                        ": " + std::to_string(c.offset) + " (filesize: 34)");
    }
    Load(good);
    EXPECT_EQ(pmPageCount, 3);
}

TEST_F(PageFileTest, DamagedFilesEndWithAMessageNamingTheFile) {
    const std::string path = DataFilePath("vswap.", "tst");
    // 3 pages: tables end at 24.
    const Bytes good = Assemble(0, 1, {Bytes(10, 1), Bytes(10, 2), IndexEntries({{0, 10}})});
    struct Case {
        const char* name;
        Bytes bytes;
        std::string message;
    };
    std::vector<Case> cases;
    for (size_t n : {0u, 1u, 5u})
        cases.push_back({"short header", Bytes(good.begin(), good.begin() + static_cast<long>(n)),
                         path + " is damaged: the header is cut short"});
    for (size_t n : {6u, 17u, 23u})
        cases.push_back({"short tables", Bytes(good.begin(), good.begin() + static_cast<long>(n)),
                         path + " is damaged: the page tables are cut short"});
    cases.push_back({"no pages", Bytes(6, 0), path + " is damaged: it holds no pages"});
    {
        // Page 1 empty, so page 0's length comes from its field: past the end.
        Bytes b = good;
        SetU32(b, 6 + 4, 0);
        SetU16(b, 6 + 12, 1000);
        cases.push_back({"length field past the end", b,
                         path + " is damaged: page 0 runs past the end of the file"});
    }
    {
        // Offsets that go backwards make a negative length.
        Bytes b = good;
        SetU32(b, 6 + 4, 30);
        SetU32(b, 6 + 8, 26);
        cases.push_back({"offsets going backwards", b,
                         path + " is damaged: page 1 runs past the end of the file"});
    }
    {
        // Page 0 claims all 24 bytes of data through its length field, and
        // the index page lies inside it again.
        Bytes b = good;
        SetU32(b, 6 + 4, 0);
        SetU16(b, 6 + 12, 24);
        SetU32(b, 6 + 8, 24);
        cases.push_back({"pages sharing bytes", b,
                         path + " is damaged: its pages hold more bytes than the file"});
    }
    for (const Case& c : cases) EXPECT_EQ(LoadMessage(c.bytes), c.message) << c.name;

    std::filesystem::remove(dir / "vswap.tst");
    EXPECT_EQ(test::FatalMessageOf([] { PM_LoadPageFile(); }),
              "Can't open " + DataFilePath("vswap.", "tst") + "!\n");
}

TEST_F(PageFileTest, PageIndexesOutsideTheFileAreFatal) {
    PageFileWriter w;
    w.AddWall(Filled(1));
    w.AddWall(Filled(2));
    Load(w.Build());  // pages 0..2
    struct Case {
        bool size;
        int page;
        const char* message;
    };
    for (Case c : {Case{false, -1, "PM_GetPage: Tried to access illegal page: -1"},
                   Case{false, 3, "PM_GetPage: Tried to access illegal page: 3"},
                   Case{true, -1, "PM_GetPageSize: Tried to access illegal page: -1"},
                   Case{true, 3, "PM_GetPageSize: Tried to access illegal page: 3"}}) {
        PM_LoadPageFile();
        EXPECT_EQ(test::FatalMessageOf([&] {
                      if (c.size) PM_GetPageSize(c.page);
                      else PM_GetPage(c.page);
                  }),
                  c.message);
    }
    PM_LoadPageFile();
    EXPECT_EQ(PM_GetPageSize(2), 0u);  // the empty index
}

// A header whose sprite and sound ranges start past the last page loads
// (the ranges are only looked at when a page is asked for), and then every
// sprite, door page and digitized sound that play asks for is either
// refused with the page message or holds nothing: none reaches outside the
// loaded pages.
TEST_F(PageFileTest, RangesStartingPastThePagesAreRefusedWhenUsed) {
    PageFileWriter w;
    w.AddWall(Filled(1));
    w.AddWall(Filled(2));
    w.BeginSprites();
    for (int k = 0; k < 3; ++k) w.AddSprite(Filled(static_cast<uint8_t>(10 + k)), 0);
    w.AddSound(Samples(300, 7));
    const Bytes good = w.Build();
    const int pages = w.PageCount();  // 2 walls, 3 sprites, a sound, the index
    ASSERT_EQ(pages, 7);
    struct Case {
        uint16_t firstSprite, firstSound;
    };
    for (Case c : {Case{7, 7}, Case{8, 0xFFFF}, Case{0xFFFF, 0xFFFF}, Case{0xFFFF, 5}}) {
        SCOPED_TRACE(std::to_string(c.firstSprite) + ", " + std::to_string(c.firstSound));
        Bytes bad = good;
        SetU16(bad, 2, c.firstSprite);
        SetU16(bad, 4, c.firstSound);
        Load(bad);
        ASSERT_EQ(pmPageCount, pages);
        const std::string illegal =
            "PM_GetPage: Tried to access illegal page: " + std::to_string(c.firstSprite);
        // The sprite of every number the file would hold.
        EXPECT_EQ(test::FatalMessageOf([] { PM_GetSprite(0); }), illegal);
        PM_LoadPageFile();
        EXPECT_EQ(test::FatalMessageOf([] { PM_GetSpriteView(0); }), illegal);
        PM_LoadPageFile();
        // The door panels and frames sit just below the first sprite page.
        for (int below : {2, 4, 5, 6, 8}) {
            const int page = c.firstSprite - below;
            if (page < pages) continue;
            EXPECT_EQ(test::FatalMessageOf([page] { WallPageTexels(page); }),
                      "PM_GetPage: Tried to access illegal page: " + std::to_string(page));
            PM_LoadPageFile();
        }
        // Every page in the file is now a wall; those too short to be one
        // are drawn blank, never read past their end.
        for (int page = 0; page < pages; ++page) {
            const uint8_t* texels = WallPageTexels(page);
            uint32_t sum = 0;
            for (uint32_t i = 0; i < wallPageSize; ++i) sum += texels[i];
            EXPECT_EQ(sum != 0, PM_GetPageSize(page) >= wallPageSize) << "page " << page;
        }
        // The index names sound page 0 relative to the first sound page.
        SD_BuildDigiList();
        for (int i = 0; i < digiCount; ++i) {
            const ByteView sound = PM_DigiSoundView(i);
            if (!sound.size) continue;
            EXPECT_GE(sound.data, PM_GetPage(0));
            EXPECT_LE(sound.data + sound.size, PM_GetPage(pages - 1));
        }
        if (c.firstSound > pages) {
            EXPECT_EQ(PM_DigiSoundView(0).size, 0u);
        }
    }
}

TEST_F(PageFileTest, ReleaseIsSafeAnyTimeAndForgetsEverything) {
    PM_ReleasePageFile();
    PageFileWriter w;
    w.AddSound(Samples(5, 1));
    Load(w.Build());
    SD_BuildDigiList();
    ASSERT_EQ(digiCount, 1);
    PM_ReleasePageFile();
    PM_ReleasePageFile();
    EXPECT_EQ(pmPageCount, 0);
    EXPECT_EQ(digiCount, 0);
    EXPECT_TRUE(digiList.empty());
    EXPECT_EQ(test::FatalMessageOf([] { PM_GetPage(0); }),
              "PM_GetPage: Tried to access illegal page: 0");
    // Loading again over a loaded file replaces it.
    PM_LoadPageFile();
    PM_LoadPageFile();
    EXPECT_EQ(pmPageCount, 2);
}

// ------------------------------------------------------------ sprite decoder

TEST(SpriteDecoder, MalformedPagesReadNothingOutsideThemselves) {
    // A well-formed page: column 5, one post rows 10..12.
    Image img = Filled(255);
    img[64 * 10 + 5] = 1;
    img[64 * 11 + 5] = 2;
    const Bytes good = PM_EncodeSprite(img, 255);
    ASSERT_EQ(good.size(), 4 + 2 + 6 + 2 + 2u);  // header, offset, post, end, texels
    struct Case {
        const char* name;
        Bytes page;
        int coveredPixels;  // decoded despite the damage
    };
    auto patched = [&](size_t at, uint16_t v) {
        Bytes b = good;
        SetU16(b, at, v);
        return b;
    };
    const std::vector<Case> cases = {
        {"too short for the header", Bytes(good.begin(), good.begin() + 3), 0},
        {"right before left", patched(2, 4), 0},
        {"right past the square", patched(2, 64), 0},
        {"no room for the column offsets", Bytes(good.begin(), good.begin() + 4), 0},
        {"post list past the end", patched(4, 200), 0},
        {"post record cut short", Bytes(good.begin(), good.begin() + 10), 0},
        {"texels before the page", patched(8, static_cast<uint16_t>(-20)), 0},
        {"one texel past the end", patched(8, 5), 1},
        {"rows past the square", patched(6, 2 * 70), 2},
    };
    for (const Case& c : cases) {
        // An exactly sized copy, so that any read past it is caught.
        std::unique_ptr<uint8_t[]> page(new uint8_t[c.page.size()]);
        std::memcpy(page.get(), c.page.data(), c.page.size());
        std::array<uint8_t, spritePixels> out{};
        std::array<bool, spritePixels> covered{};
        EXPECT_FALSE(PM_DecodeSprite(page.get(), static_cast<uint32_t>(c.page.size()), out.data(),
                                     covered.data()))
            << c.name;
        int n = 0;
        for (bool b : covered) n += b;
        EXPECT_EQ(n, c.coveredPixels) << c.name;
    }
}

// ------------------------------------------------------------------- writer

TEST(PageFileWriterBytes, SpriteEncodingIsExact) {
    // Column 5: rows 10 and 12 (two posts); column 6: nothing; column 7: row 63.
    Image img = Filled(255);
    img[64 * 10 + 5] = 0x21;
    img[64 * 12 + 5] = 0x22;
    img[64 * 63 + 7] = 0x33;
    const Bytes expected = {
        0x05, 0x00, 0x07, 0x00,                          // left, right
        0x0A, 0x00, 0x18, 0x00, 0x1A, 0x00,              // post lists at 10, 24, 26
        0x16, 0x00, 0x18, 0x00, 0x14, 0x00,              // rows 10..11, base 24
        0x1A, 0x00, 0x17, 0x00, 0x18, 0x00,              // rows 12..13, base 23
        0x00, 0x00,                                      // end of column 5
        0x00, 0x00,                                      // column 6
        0x80, 0x00, 0xE5, 0xFF, 0x7E, 0x00, 0x00, 0x00,  // row 63, base -27; end
        0x21, 0x22, 0x33,                                // texels at 34, 35, 36
    };
    EXPECT_EQ(PM_EncodeSprite(img, 255), expected);
    // Nothing opaque: column 0 with an empty list.
    EXPECT_EQ(PM_EncodeSprite(Filled(4), 4), (Bytes{0, 0, 0, 0, 6, 0, 0, 0}));
}

TEST(PageFileWriterBytes, FileLayoutIsExact) {
    PageFileWriter w;
    w.AddRawPage({1, 2, 3});
    w.BeginSprites();
    w.AddEmptyPage();
    EXPECT_EQ(w.AddSound({9, 8, 7}), 0);
    EXPECT_EQ(w.PageCount(), 4);
    const Bytes expected = {
        4, 0, 1, 0, 2, 0,                                // pages, first sprite, first sound
        30, 0, 0, 0, 0, 0, 0, 0, 33, 0, 0, 0, 36, 0, 0, 0,  // offsets; page 1 empty
        3, 0, 0, 0, 3, 0, 4, 0,                          // lengths
        1, 2, 3, 9, 8, 7,                                // pages
        0, 0, 3, 0,                                      // index: start 0, length 3
    };
    EXPECT_EQ(w.Build(), expected);
}

TEST(PageFileWriterBytes, SectionsAndLimitsAreEnforced) {
    Image img = Filled(1);
    PageFileWriter w;
    w.AddSprite(img, 0);
    EXPECT_THROW(w.AddWall(img), std::logic_error);
    w.AddSound({1});
    EXPECT_THROW(w.AddSprite(img, 0), std::logic_error);
    EXPECT_THROW(w.BeginSprites(), std::logic_error);
    EXPECT_THROW(w.AddSound({}), std::logic_error);
    EXPECT_THROW(w.AddRawPage(Bytes(65536)), std::logic_error);
    EXPECT_EQ(w.FirstSpritePage(), 0);
    EXPECT_EQ(w.FirstSoundPage(), 1);
    EXPECT_EQ(w.PageCount(), 3);
}

TEST(PageFileWriterFiles, WriteToReplacesTheFileWhole) {
    test::TempDir dir;
    const std::string path = (dir / "vswap.tst").string();
    test::WriteFile(path, std::string("old contents"));
    PageFileWriter w;
    w.AddWall(Filled(5));
    w.AddSound(Samples(9000, 2));
    ASSERT_TRUE(w.WriteTo(path));
    EXPECT_EQ(test::ReadFile(path), w.Build());
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 1);  // no temporary left behind

    EXPECT_FALSE(w.WriteTo((dir / "missing" / "vswap.tst").string()));
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}
