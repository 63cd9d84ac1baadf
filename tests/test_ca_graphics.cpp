// The graphics archive: Huffman coding, the writer and the reader together,
// full-screen pictures in the frame buffer, and damaged archives.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "options/options.h"
#include "paths/paths.h"
#include "support/saved_state.h"
#include "support/test_support.h"
#include "variants/variants.h"
#include "zu_ca/ca_graphics_writer.h"
#include "zu_ca/zu_ca.h"
#include "zu_vh/zu_vh.h"
#include "zu_vl/vl_sdl.h"

namespace {

// Deterministic bytes for fixtures.
struct Lcg {
    uint32_t state;
    uint32_t Next() {
        // The product wraps at 32 bits by the rules of unsigned arithmetic, which gives the same
        // sequence on each platform.
        state = state * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short periods, so the lowest eight are
        // dropped.
        return state >> 8;
    }
};

// The spread bounds the values to 0 .. spread - 1: 2 gives font pixels, 16 tile colours and 64
// palette levels.
std::vector<uint8_t> RandomBytes(size_t n, uint32_t seed, uint32_t spread = 256) {
    Lcg rng{seed};
    std::vector<uint8_t> out(n);
    for (auto& b : out) b = static_cast<uint8_t>(rng.Next() % spread);
    return out;
}

// A picture with flat areas and gradients, as drawn art tends to be.
std::vector<uint8_t> PictureRows(int w, int h, uint32_t seed) {
    Lcg rng{seed};
    std::vector<uint8_t> rows(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Blocks of 16 by 10 pixels share one value. With seed 3, the pixel at x 32, y 10 gets
            // 2 * 7 + 1 * 13 + 3 = 30.
            uint8_t v = static_cast<uint8_t>(((x / 16) * 7 + (y / 10) * 13 + seed) & 0xFF);
            // About one pixel in nine is replaced by noise, so the byte counts are uneven without
            // being trivial.
            if (rng.Next() % 9 == 0) v = static_cast<uint8_t>(rng.Next());
            rows[static_cast<size_t>(y * w + x)] = v;
        }
    return rows;
}

std::vector<uint8_t> DecodeAll(const std::vector<uint8_t>& code, const HuffmanDictionary& d,
                               size_t length, bool* ok) {
    // The buffer starts as zeros and is returned even when decoding fails, so callers must look at
    // ok as well. The length must not be 0, which the decoder treats as fatal.
    std::vector<uint8_t> out(length);
    *ok = HuffmanDecode(code.data(), code.size(), out.data(), static_cast<uint32_t>(length),
                        d.data());
    return out;
}

// ---- Huffman coding -------------------------------------------------------

TEST(HuffmanCoding, RoundTripsEveryMixOfBytes) {
    std::vector<uint8_t> fibonacci;  // counts 1, 1, 2, 3, 5, ...: the deepest codes
    // With counts like these the Huffman tree is a chain, so 25 symbols give codes of up to 24
    // bits. The symbol values run from 0 to 240 and so fit a byte.
    for (uint32_t a = 1, b = 1, sym = 0; sym < 25; ++sym) {
        fibonacci.insert(fibonacci.end(), a, static_cast<uint8_t>(sym * 10));
        uint32_t c = a + b;
        a = b;
        b = c;
    }
    std::vector<uint8_t> every(256 * 3);
    // 7 has no factor in common with 256, so the values visit all 256 bytes and each occurs
    // exactly three times.
    for (size_t i = 0; i < every.size(); ++i) every[i] = static_cast<uint8_t>(i * 7);

    struct Case {
        const char* name;
        std::vector<uint8_t> data;
    };
    const Case cases[] = {
        {"one byte once", {0x41}},
        {"one distinct byte", std::vector<uint8_t>(1001, 0xFF)},
        {"one distinct zero", std::vector<uint8_t>(64, 0x00)},
        {"two distinct", {1, 2, 2, 1, 1, 1, 2, 1, 1}},
        {"two distinct, one rare", [] {
             // Counts of 4999 and 1 still leave two leaves, so the rare byte has to get a one-bit
             // code of its own.
             std::vector<uint8_t> v(5000, 9);
             v[4321] = 200;
             return v;
         }()},
        {"all 256", every},
        {"all 256 random", RandomBytes(20000, 5)},
        {"skewed", fibonacci},
        {"picture", PictureRows(64, 40, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HuffmanDictionary d = BuildHuffmanDictionary(c.data);
        for (const HuffNode& n : d) {
            // A child below 256 is a byte value, and one from 256 up is a node number plus 256.
            // Anything at or above 256 + huffmanNodeCount would point outside the dictionary, and
            // unused nodes are held to this as well.
            EXPECT_LT(n.childOnZero, 256 + huffmanNodeCount);
            EXPECT_LT(n.childOnOne, 256 + huffmanNodeCount);
        }
        std::vector<uint8_t> code = HuffmanEncode(c.data, d);
        bool ok = false;
        EXPECT_EQ(DecodeAll(code, d, c.data.size(), &ok), c.data);
        EXPECT_TRUE(ok);
    }
}

TEST(HuffmanCoding, OneDistinctByteCostsOneBit) {
    std::vector<uint8_t> data(80, 0x33);
    HuffmanDictionary d = BuildHuffmanDictionary(data);
    // A single symbol would have a code of no bits, so the root names it on both sides. Either bit
    // then decodes to it, and 80 bytes cost 80 bits, or 10 bytes.
    EXPECT_EQ(d[huffmanRoot].childOnZero, 0x33);
    EXPECT_EQ(d[huffmanRoot].childOnOne, 0x33);
    EXPECT_EQ(HuffmanEncode(data, d).size(), 10u);
}

TEST(HuffmanCoding, BitsAreTakenFromTheLeastSignificantUp) {
    // Root: 0 -> 'a', 1 -> node 253; node 253: 0 -> 'b', 1 -> 'c'.
    HuffmanDictionary d{};
    // Decoding starts at node 254, the last one. The value 256 + 253 refers to node 253, while
    // plain characters are leaves.
    d[254] = {'a', 256 + 253};
    d[253] = {'b', 'c'};
    // Read from the lowest bit, the first byte gives 0, 1, 0, 1, 1, 1, 0, 0, which is "abcba". The
    // sixth character needs a ninth bit, so the second byte is required.
    const uint8_t code[] = {0b00111010, 0b00000000};  // 0 | 10 | 11 | 10 | 0 | 0
    uint8_t out[7] = {};
    ASSERT_TRUE(HuffmanDecode(code, sizeof code, out, 6, d.data()));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 6), "abcbaa");
    // The encoder must give the same two bytes, with the seven unused bits of the last one left at
    // zero.
    EXPECT_EQ(HuffmanEncode(std::vector<uint8_t>{'a', 'b', 'c', 'b', 'a', 'a'}, d),
              std::vector<uint8_t>({0b00111010, 0}));
}

TEST(HuffmanCoding, DecodeStopsAtTheEndOfTheSource) {
    std::vector<uint8_t> data = PictureRows(32, 32, 8);
    HuffmanDictionary d = BuildHuffmanDictionary(data);
    std::vector<uint8_t> code = HuffmanEncode(data, d);
    std::vector<uint8_t> out(data.size());
    // The last code byte holds at least one bit the output needs.
    EXPECT_FALSE(HuffmanDecode(code.data(), code.size() - 1, out.data(),
                               static_cast<uint32_t>(out.size()), d.data()));
    // With no source bytes, even a single output byte cannot be produced.
    EXPECT_FALSE(HuffmanDecode(code.data(), 0, out.data(), 1, d.data()));
}

TEST(HuffmanCoding, DecodeRejectsNodesOutsideTheDictionary) {
    // 256 + 255 is the first reference past the last node, and 0xFFFF is the largest value the
    // field can hold.
    for (uint16_t bad : {uint16_t{256 + 255}, uint16_t{0xFFFF}}) {
        HuffmanDictionary d{};
        // The first bit of the code is 0 and yields 'x'; the second is 1 and follows the bad
        // reference. The check must therefore work in the middle of decoding, not just on the
        // first step.
        d[254] = {'x', bad};
        const uint8_t code[] = {0b10, 0xFF};
        uint8_t out[4];
        EXPECT_FALSE(HuffmanDecode(code, sizeof code, out, 4, d.data())) << bad;
    }
}

TEST(HuffmanCoding, NoLengthOrNoDestinationIsFatal) {
    // The dictionary is valid, so the length and the destination are the sole reasons for the
    // fatal message. Unlike damaged data, these do not come back as false.
    HuffmanDictionary d = BuildHuffmanDictionary(std::vector<uint8_t>{1, 2});
    uint8_t code[4] = {}, out[4];
    EXPECT_EQ(test::FatalMessageOf([&] { HuffmanDecode(code, 4, out, 0, d.data()); }),
              "length or dest is null!");
    EXPECT_EQ(test::FatalMessageOf([&] { HuffmanDecode(code, 4, nullptr, 4, d.data()); }),
              "length or dest is null!");
}

TEST(HuffmanCoding, EncodeRefusesBytesWithoutACode) {
    HuffmanDictionary d = BuildHuffmanDictionary(std::vector<uint8_t>{1, 2});
    // Byte 3 did not occur in the data the dictionary was built from, so it has no leaf and cannot
    // be written.
    EXPECT_THROW(HuffmanEncode(std::vector<uint8_t>{3}, d), std::invalid_argument);
}

// ---- Chunk layouts --------------------------------------------------------

TEST(GraphicsWriter, PackFourPlanesPutsEveryFourthPixelInAPlane) {
    // Each plane holds 3 * 5 = 15 bytes. Pixel x 5, y 1 is in plane 1, so it goes to 15 + 1 * 3 +
    // 1 = 19, coming from row position 17.
    const int w = 12, h = 5;
    std::vector<uint8_t> rows = RandomBytes(w * h, 11);
    std::vector<uint8_t> planes = PackFourPlanes(rows, w, h);
    ASSERT_EQ(planes.size(), rows.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            EXPECT_EQ(planes[static_cast<size_t>((x % 4) * (w / 4 * h) + y * (w / 4) + x / 4)],
                      rows[static_cast<size_t>(y * w + x)]);
    // 10 by 6 matches the 60 bytes given, so the refusal comes from the width not being a multiple
    // of 4. In the next call the width is fine, but 12 by 6 needs 72 bytes.
    EXPECT_THROW(PackFourPlanes(rows, 10, 6), std::invalid_argument);
    EXPECT_THROW(PackFourPlanes(rows, 12, 6), std::invalid_argument);
}

TEST(GraphicsWriter, BuilderRefusesChunksItCannotStore) {
    // The second argument is how many offsets the header falls short of the edition's full count;
    // 0 gives the full 150, for chunks 0 to 148 and the end.
    GraphicsArchiveBuilder b(gameVariants[0], 0);
    EXPECT_EQ(b.OffsetCount(), 150);
    EXPECT_EQ(b.TileChunk(), 135);
    EXPECT_THROW(b.SetChunk(149, {1}), std::invalid_argument);  // index 149 is the end
    EXPECT_THROW(b.SetChunk(-1, {1}), std::invalid_argument);
    // An empty chunk is refused, because a chunk without bytes could not be told from an absent
    // one by its size.
    EXPECT_THROW(b.SetChunk(5, {}), std::invalid_argument);
    EXPECT_THROW(b.SetChunk(135, std::vector<uint8_t>(100)), std::invalid_argument);
    // The byte count must match the dimensions: 4 by 4 needs 16 bytes, not 15.
    EXPECT_THROW(b.SetPicture(5, 4, 4, std::vector<uint8_t>(15)), std::invalid_argument);
    // A logical identifier the edition lacks is an ordinary answer of false, not an exception, so
    // callers can offer the whole range and see what was stored.
    EXPECT_FALSE(b.SetLogical(3, {1}));  // the edition lacks logical 3
    GraphicsArchiveBuilder shareware(gameVariants[3], 5);
    EXPECT_FALSE(shareware.SetLogical(207, {1}));  // beyond the shorter header
    // Built from plain counts, the builder knows no edition, so it has no layout to turn a logical
    // identifier into a chunk.
    GraphicsArchiveBuilder plain(10, 8);
    EXPECT_THROW(plain.SetLogical(1, {1}), std::invalid_argument);
}

TEST(GraphicsWriter, SameChunksGiveTheSameFiles) {
    auto make = [] {
        GraphicsArchiveBuilder b(gameVariants[4], 0);
        b.SetLogicalPicture(3, 8, 2, RandomBytes(16, 1));
        b.SetLogical(183, RandomBytes(tileChunkBytes, 2));
        return b.Build();
    };
    GraphicsArchiveFiles a = make(), b = make();
    EXPECT_EQ(a.dictionary, b.dictionary);
    EXPECT_EQ(a.header, b.header);
    EXPECT_EQ(a.data, b.data);
    EXPECT_EQ(a.dictionary.size(), static_cast<size_t>(huffmanDictionaryBytes));
    // Each of the 170 offsets takes three bytes.
    EXPECT_EQ(a.header.size(), 3u * 170);
}

// ---- The reader -----------------------------------------------------------

class GraphicsArchive : public ::testing::Test {
protected:
    // The directory is declared before saved, so it is destroyed after it. As with all members,
    // both are built before SetUp changes the globals.
    test::TempDir dir;
    test::SavedState<std::string, std::string, SDL_Surface*, int, unsigned> saved{
        dataDir, graphicsExtension, frameBuffer, frameBufferPitch, pixelScale};
    SDL_Surface* surface = nullptr;

    void SetUp() override {
        dataDir = dir.str();
        graphicsExtension = "tst";
        // The option and the header reduction are not among the saved values, so they are set
        // explicitly here and again in TearDown.
        launchOptions.ignoreChunkCount = false;
        graphicsHeaderReduction = 0;
        SetCurrentVariant(0);
        // Chunks left loaded by an earlier test would make a load look successful without any
        // reading.
        CA_CloseGraphics();
    }
    void TearDown() override {
        CA_CloseGraphics();
        launchOptions.ignoreChunkCount = false;
        graphicsHeaderReduction = 0;
        SetCurrentVariant(0);
        // The surface belongs to the fixture. A test that frees it early must set the pointer to
        // null, or it would be freed twice.
        if (surface) SDL_FreeSurface(surface);
    }

    std::string PathOf(const std::string& stem) const {
        return (dir / (stem + "." + graphicsExtension)).string();
    }
    // Writes the three files as they are, without the builder's checks, which is how damaged
    // archives reach the reader.
    void WriteArchive(const GraphicsArchiveFiles& f) {
        test::WriteFile(PathOf("vgadict"), f.dictionary);
        test::WriteFile(PathOf("vgahead"), f.header);
        test::WriteFile(PathOf("vgagraph"), f.data);
    }
    void Write(const GraphicsArchiveBuilder& b) {
        std::string error;
        ASSERT_TRUE(b.Write(dir.str(), graphicsExtension, &error)) << error;
    }
    std::string OpenMessage() {
        return test::FatalMessageOf([] { CA_OpenGraphics(); });
    }
    std::vector<uint8_t> Loaded(int logical, size_t n) {
        // The loaded chunk does not carry its size here, so n must not exceed the expanded length.
        // The identifier must be within the table, as it is not checked.
        const uint8_t* p = graphicsChunks[logical];
        return p ? std::vector<uint8_t>(p, p + n) : std::vector<uint8_t>{};
    }
    // A 640 x 400 frame buffer filled with one colour.
    void MakeFrameBuffer(unsigned scale, uint8_t fill) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 640, 400, 8, SDL_PIXELFORMAT_INDEX8);
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        SDL_FillRect(surface, nullptr, fill);
        frameBuffer = surface;
        // The pitch comes from SDL, since a surface row may be longer than its 640 pixels; Pixel
        // steps by it for the same reason.
        frameBufferPitch = surface->pitch;
        pixelScale = scale;
    }
    uint8_t Pixel(int x, int y) const {
        return static_cast<uint8_t*>(surface->pixels)[y * surface->pitch + x];
    }
};

// Every kind of chunk, written for two editions with different layouts and
// read back by logical identifier.
TEST_F(GraphicsArchive, EveryChunkKindRoundTrips) {
    for (int variant : {0, 4}) {
        SCOPED_TRACE(variant);
        SetCurrentVariant(variant);
        const GameVariant& v = gameVariants[variant];
        GraphicsArchiveBuilder b(v, 0);
        std::map<int, std::vector<uint8_t>> expected;
        std::map<int, PicSize> sizes;

        FontSpec font;
        font.height = 10;
        for (int c : {32, 65, 66, 128, 255}) {
            // Widths depend on the character: 32 gives 1 + 5 = 6 and 65 gives 1 + 2 = 3, so a
            // wrong glyph location would show.
            font.glyphs[static_cast<size_t>(c)].width = 1 + c % 9;
            font.glyphs[static_cast<size_t>(c)].pixels =
                RandomBytes(static_cast<size_t>((1 + c % 9) * 10), static_cast<uint32_t>(c), 2);
        }
        expected[1] = BuildFontChunk(font);
        font.height = 3;
        // The pixel arrays must follow the new height of 3. Glyphs of width 0 get an empty array
        // and stay absent.
        for (auto& g : font.glyphs) g.pixels.assign(static_cast<size_t>(g.width * 3), 1);
        expected[2] = BuildFontChunk(font);
        for (int logical = gfxFirstPicture; logical <= gfxLastPicture; ++logical) {
            // Widths go from 4 to 28 in steps of 4, as the four planes require, and heights from 1
            // to 11.
            int w = 4 * (1 + logical % 7), h = 1 + logical % 11;
            PicSize size{static_cast<uint16_t>(w), static_cast<uint16_t>(h)};
            std::vector<uint8_t> planes = PackFourPlanes(
                PictureRows(w, h, static_cast<uint32_t>(logical)), w, h);
            // Just the pictures the edition stores enter the expectations; the others must read
            // back as size 0 by 0 and a null chunk.
            if (b.SetLogicalPicture(logical, w, h, planes)) {
                expected[logical] = planes;
                sizes[logical] = size;
            }
        }
        expected[gfxTiles8] = RandomBytes(tileChunkBytes, 183, 16);
        // The motions include both ends of the signed byte range, and one button value has its top
        // bit set, to catch a wrong sign conversion.
        DemoFrame frames[] = {{1, -5, 7}, {0, 127, -128}, {0x80, 0, 0}};
        expected[198] = BuildDemoChunk(4, frames);
        expected[184] = RandomBytes(768, 184, 64);  // a palette
        for (const auto& [logical, bytes] : expected)
            if (logical < gfxFirstPicture || logical > gfxLastPicture) {
                ASSERT_TRUE(b.SetLogical(logical, bytes)) << logical;
            }
        Write(b);

        CA_OpenGraphics();
        for (int logical = gfxFirstPicture; logical <= gfxLastPicture; ++logical) {
            PicSize want = sizes.count(logical) ? sizes[logical] : PicSize{0, 0};
            EXPECT_EQ(PictureSize(logical).width, want.width) << logical;
            EXPECT_EQ(PictureSize(logical).height, want.height) << logical;
        }
        for (int logical = 0; logical < graphicsIds; ++logical) {
            CA_LoadGraphic(logical);
            auto it = expected.find(logical);
            if (it != expected.end()) {
                EXPECT_EQ(Loaded(logical, it->second.size()), it->second) << logical;
            } else if (logical != 0) {
                // Identifier 0 is exempt because nothing was given for it, while chunk 0 does
                // exist: it holds the picture size table that the builder makes itself.
                EXPECT_EQ(graphicsChunks[logical], nullptr) << logical;
            }
        }
        CA_FreeGraphic(1);
        EXPECT_EQ(graphicsChunks[1], nullptr);
        CA_CloseGraphics();
    }
}

TEST_F(GraphicsArchive, FontAndDemoChunksHaveTheReadLayout) {
    FontSpec font;
    font.height = 2;
    font.glyphs['A'] = {3, {1, 0, 1, 0, 1, 0}};
    font.glyphs[128] = {1, {7, 7}};
    std::vector<uint8_t> f = BuildFontChunk(font);
    // The fixed part is 2 bytes of height, 256 locations of 2 bytes and 256 widths, 770 in all.
    // 'A' adds 3 * 2 = 6 bytes and character 128 adds 1 * 2.
    ASSERT_EQ(f.size(), 770u + 6 + 2);
    auto word = [&](size_t at) { return f[at] | f[at + 1] << 8; };
    EXPECT_EQ(word(0), 2);
    EXPECT_EQ(word(2 + 2 * 'A'), 770);
    // The glyphs follow in character order, so character 128 begins right after the six bytes of
    // 'A', at 770 + 6.
    EXPECT_EQ(word(2 + 2 * 128), 776);
    EXPECT_EQ(f[514 + 'A'], 3);
    EXPECT_EQ(f[514 + 128], 1);
    EXPECT_EQ(f[514 + 'B'], 0);
    EXPECT_EQ(f[776], 7);
    // 256 pixels are right for 128 by 2, so it is the width itself that is refused.
    font.glyphs['B'] = {128, std::vector<uint8_t>(256)};
    EXPECT_THROW(BuildFontChunk(font), std::invalid_argument);

    // The chunk starts with the map number 9, then its whole size, 4 + 2 * 3 = 10. Negative
    // motions are two's complement bytes: -1 is 0xFF and -6 is 0xFA.
    DemoFrame frames[] = {{3, -1, 2}, {4, 5, -6}};
    EXPECT_EQ(BuildDemoChunk(9, frames),
              std::vector<uint8_t>({9, 10, 0, 0, 3, 0xFF, 2, 4, 5, 0xFA}));
}

// A chunk followed by absent chunks takes its size from the next present
// one, or from the end offset when none follows.
TEST_F(GraphicsArchive, AbsentChunksAroundAPresentOne) {
    GraphicsArchiveBuilder b(gameVariants[0], 0);
    std::vector<uint8_t> first = RandomBytes(5000, 1), last = RandomBytes(3000, 2);
    b.SetChunk(3, first);   // logical 4; chunks 4..10 absent
    b.SetChunk(11, last);   // logical 24; every later chunk absent
    Write(b);
    CA_OpenGraphics();
    // Absent chunks are kept as -1 in the table, so finding where chunk 3 ends means skipping
    // entries 4 to 10 and taking that of chunk 11.
    ASSERT_EQ(chunkOffset.size(), 150u);
    EXPECT_EQ(chunkOffset[4], -1);
    EXPECT_EQ(chunkOffset[148], -1);
    CA_LoadGraphic(4);
    CA_LoadGraphic(24);
    CA_LoadGraphic(5);  // chunk 4, absent
    EXPECT_EQ(Loaded(4, first.size()), first);
    EXPECT_EQ(Loaded(24, last.size()), last);
    EXPECT_EQ(graphicsChunks[5], nullptr);
}

TEST_F(GraphicsArchive, AskingTwiceReadsOnce) {
    GraphicsArchiveBuilder b(gameVariants[0], 0);
    // The two sizes take different reading paths, and both must recognise a chunk that is already
    // loaded.
    std::vector<uint8_t> small = RandomBytes(300, 1), big = RandomBytes(40000, 2);
    b.SetLogical(12, small);  // read through the scratch buffer
    b.SetLogical(60, big);    // too large for it
    Write(b);
    CA_OpenGraphics();
    CA_LoadGraphic(12);
    CA_LoadGraphic(60);
    uint8_t* firstSmall = graphicsChunks[12];
    uint8_t* firstBig = graphicsChunks[60];
    // Spoil the open file in place: a second read would decode other bytes.
    {
        // Opening with in as well as binary keeps the file from being truncated, so the reader's
        // open file keeps its length and only its bytes change.
        std::ofstream spoil(PathOf("vgagraph"), std::ios::binary | std::ios::in);
        std::vector<char> zeros(static_cast<size_t>(std::filesystem::file_size(PathOf("vgagraph"))));
        spoil.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
    }
    EXPECT_EQ(test::FatalMessageOf([] {
                  CA_LoadGraphic(12);
                  CA_LoadGraphic(60);
              }),
              "<none>");
    // Equal addresses show that the chunks were not loaded again into new memory.
    EXPECT_EQ(graphicsChunks[12], firstSmall);
    EXPECT_EQ(graphicsChunks[60], firstBig);
    EXPECT_EQ(Loaded(12, small.size()), small);
    EXPECT_EQ(Loaded(60, big.size()), big);
}

TEST_F(GraphicsArchive, IdentifiersTheEditionLacks) {
    // Every chunk of the second game's layout holds a picture, so a lookup
    // that skipped the layout table would find something.
    SetCurrentVariant(4);
    GraphicsArchiveBuilder b(gameVariants[4], 0);
    // The height is the chunk number plus one, so a picture's size tells which chunk it was taken
    // from.
    for (int chunk = gfxFirstPicture; chunk < b.TileChunk(); ++chunk)
        b.SetPicture(chunk, 4, 1 + chunk, RandomBytes(static_cast<size_t>(4 * (1 + chunk)), 1));
    for (int chunk = b.TileChunk() + 1; chunk < b.OffsetCount() - 1; ++chunk)
        b.SetChunk(chunk, {static_cast<uint8_t>(chunk)});
    // The tile chunk is refused unless it has its fixed size, so it is left out of the loops on
    // either side.
    b.SetChunk(b.TileChunk(), RandomBytes(tileChunkBytes, 3));
    Write(b);
    CA_OpenGraphics();
    // The list mixes identifiers within the table that this edition lacks with values outside it
    // on both sides.
    for (int logical : {4, 22, 115, 180, 197, 203, 207, -1, 208, 100000}) {
        CA_LoadGraphic(logical);
        // The table can be indexed only within its bounds, whereas CA_LoadGraphic and PictureSize
        // must accept any number.
        if (logical >= 0 && logical < graphicsIds) {
            EXPECT_EQ(graphicsChunks[logical], nullptr) << logical;
        }
        EXPECT_EQ(PictureSize(logical).width, 0) << logical;
        EXPECT_EQ(PictureSize(logical).height, 0) << logical;
    }
    // Logical 23 is chunk 16, the fourteenth entry of the size table.
    EXPECT_EQ(PictureSize(23).height, 17);
    // The size table is indexed by logical picture, starting at gfxFirstPicture, not by chunk; the
    // entry for 115 stays zero though the file has a picture in each picture chunk.
    EXPECT_EQ(pictureSizes[115 - gfxFirstPicture].width, 0);
}

TEST_F(GraphicsArchive, HeaderLengthMustMatchTheEdition) {
    // One offset fewer than the edition's 150, with the tile chunk in its usual place.
    GraphicsArchiveBuilder shortHeader(149, 135);
    shortHeader.SetChunk(3, {1, 2, 3});
    Write(shortHeader);
    EXPECT_EQ(OpenMessage(),
              PathOf("vgahead") +
                  " does not match the detected game version (hm6):\nit contains 149 offsets "
                  "instead of 150!\n\n(For mod developers: perhaps you forgot to update the "
                  "layout tables?)");

    launchOptions.ignoreChunkCount = true;
    ASSERT_EQ(OpenMessage(), "<none>");
    // The table keeps the edition's length even when the file is shorter, and the remaining entry
    // is filled with -1.
    EXPECT_EQ(chunkOffset.size(), 150u);
    EXPECT_GE(chunkOffset[148], 0);   // the file's end offset
    EXPECT_EQ(chunkOffset[149], -1);  // not in the file
    // Logical 4 is chunk 3. Its size comes from the file's end offset, now at entry 148, since the
    // chunks between are absent.
    CA_LoadGraphic(4);
    EXPECT_EQ(Loaded(4, 3), std::vector<uint8_t>({1, 2, 3}));
}

TEST_F(GraphicsArchive, IgnoringTheCountReadsOnlyTheEditionsOffsets) {
    GraphicsArchiveBuilder longHeader(156, 135);
    // In this edition entry 149 is the end offset, so chunk 148 is the last one and its size
    // depends on that entry being read from the longer file.
    longHeader.SetChunk(148, {4, 5});   // logical 207
    longHeader.SetChunk(149, {9});      // gives chunk 148 its size
    longHeader.SetChunk(150, {6, 7});   // beyond the edition
    Write(longHeader);
    EXPECT_NE(OpenMessage().find("it contains 156 offsets instead of 150!"), std::string::npos);
    launchOptions.ignoreChunkCount = true;
    ASSERT_EQ(OpenMessage(), "<none>");
    EXPECT_EQ(chunkOffset.size(), 150u);
    CA_LoadGraphic(207);
    EXPECT_EQ(Loaded(207, 2), std::vector<uint8_t>({4, 5}));
}

TEST_F(GraphicsArchive, ReducedHeaders) {
    // The shareware edition's header holds five offsets fewer.
    SetCurrentVariant(3);
    GraphicsArchiveBuilder b(gameVariants[3], 5);
    EXPECT_EQ(b.OffsetCount(), 157);
    // 157 offsets describe chunks 0 to 155, and entry 156 is the end.
    b.SetChunk(155, {8});  // logical 202, the last chunk the header holds
    Write(b);
    EXPECT_NE(OpenMessage().find("(hm1):\nit contains 157 offsets instead of 162!"),
              std::string::npos);
    // With the reduction set, 162 - 5 = 157 is the expected count, so the header passes without
    // ignoreChunkCount.
    graphicsHeaderReduction = 5;
    ASSERT_EQ(OpenMessage(), "<none>");
    CA_LoadGraphic(202);
    CA_LoadGraphic(203);
    EXPECT_EQ(Loaded(202, 1), std::vector<uint8_t>({8}));
    // Logical 203 belongs to the edition but lies past the shortened header, so it counts as
    // absent.
    EXPECT_EQ(graphicsChunks[203], nullptr);
}

TEST_F(GraphicsArchive, MissingFilesCannotBeOpened) {
    GraphicsArchiveBuilder b(gameVariants[0], 0);
    for (const char* stem : {"vgadict", "vgahead", "vgagraph"}) {
        // All three files are written again on each pass, so just one is missing at a time and the
        // message must name that one.
        Write(b);
        std::filesystem::remove(PathOf(stem));
        EXPECT_EQ(OpenMessage(), "Can't open " + PathOf(stem) + "!\n");
    }
}

TEST_F(GraphicsArchive, ClosingIsSafeAnyNumberOfTimes) {
    CA_CloseGraphics();
    CA_CloseGraphics();
    // The load must return quietly here, since a fatal end would abort the test run.
    CA_LoadGraphic(4);  // never opened: nothing to read
    EXPECT_EQ(graphicsChunks[4], nullptr);
    GraphicsArchiveBuilder b(gameVariants[0], 0);
    b.SetPicture(3, 4, 2, RandomBytes(8, 1));
    Write(b);
    CA_OpenGraphics();
    CA_LoadGraphic(4);
    ASSERT_NE(graphicsChunks[4], nullptr);
    // Shutting down must free the chunks and clear the picture sizes as well as close the files,
    // and a later close must still be harmless.
    CA_Shutdown();
    EXPECT_EQ(graphicsChunks[4], nullptr);
    EXPECT_EQ(PictureSize(4).width, 0);
    CA_CloseGraphics();
}

// ---- Full-screen pictures -------------------------------------------------

class FullScreenPicture : public GraphicsArchive {
protected:
    static constexpr int titleLogical = 115;
    std::vector<uint8_t> rows = PictureRows(320, 200, 77);

    // The planes are stored as a plain chunk without a picture size, so tests can pass lengths
    // that do not fit the screen.
    void WritePicture(std::vector<uint8_t> planes) {
        GraphicsArchiveBuilder b(gameVariants[0], 0);
        b.SetLogical(titleLogical, std::move(planes));
        Write(b);
        CA_OpenGraphics();
    }
};

TEST_F(FullScreenPicture, DrawsAtScaleOneAndTwo) {
    WritePicture(PackFourPlanes(rows, 320, 200));
    for (unsigned scale : {1u, 2u}) {
        SCOPED_TRACE(scale);
        MakeFrameBuffer(scale, 0xEE);
        CA_DrawFullScreenPicture(titleLogical);
        int mismatches = 0;
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 640; ++x) {
                // At scale 1 the picture covers the top left 320 by 200 and the rest must keep the
                // fill; at scale 2 it covers the whole buffer.
                bool inside = x < 320 * static_cast<int>(scale) && y < 200 * static_cast<int>(scale);
                uint8_t want = inside ? rows[static_cast<size_t>((y / scale) * 320 + x / scale)]
                                      : 0xEE;
                // Mismatches are counted, so that a broken picture gives one failure instead of up
                // to 256000.
                mismatches += Pixel(x, y) != want;
            }
        EXPECT_EQ(mismatches, 0);
        EXPECT_EQ(graphicsChunks[titleLogical], nullptr);  // not kept
        // The next pass makes a new surface, so this one is freed here and the pointer cleared to
        // keep TearDown from freeing it again.
        SDL_FreeSurface(surface);
        surface = nullptr;
    }
}

TEST_F(FullScreenPicture, ClipsToTheFrameBuffer) {
    WritePicture(PackFourPlanes(rows, 320, 200));
    MakeFrameBuffer(3, 0);
    CA_DrawFullScreenPicture(titleLogical);
    // At scale 3 the picture would be 960 by 600, beyond the buffer. The last visible pixel shows
    // picture x 639 / 3 = 213, y 399 / 3 = 133.
    EXPECT_EQ(Pixel(639, 399), rows[static_cast<size_t>(133 * 320 + 213)]);
}

TEST_F(FullScreenPicture, LongAndShortPictures) {
    // Too long: cut off after the screen's bytes.
    std::vector<uint8_t> planes = PackFourPlanes(rows, 320, 200);
    std::vector<uint8_t> longer = planes;
    // The extra bytes have a fixed value, and the corner pixels checked below show that they did
    // not displace the picture.
    longer.resize(fullScreenBytes + 5000, 0x5A);
    WritePicture(longer);
    MakeFrameBuffer(2, 0);
    CA_DrawFullScreenPicture(titleLogical);
    EXPECT_EQ(Pixel(639, 399), rows.back());
    EXPECT_EQ(Pixel(0, 0), rows.front());
    CA_CloseGraphics();

    // Too short: the missing planes are colour 0.
    std::vector<uint8_t> half(planes.begin(), planes.begin() + 32000);
    WritePicture(half);
    // The old picture is painted over, so a 0 at x 4 must come from the drawing and not from
    // leftover pixels.
    SDL_FillRect(surface, nullptr, 0xEE);
    CA_DrawFullScreenPicture(titleLogical);
    EXPECT_EQ(Pixel(2, 0), rows[1]);  // device x 2 is picture x 1, plane 1
    EXPECT_EQ(Pixel(4, 0), 0);        // picture x 2, plane 2
}

TEST_F(FullScreenPicture, NothingHappensWithoutAPictureOrAFrameBuffer) {
    WritePicture(PackFourPlanes(rows, 320, 200));
    frameBuffer = nullptr;
    CA_DrawFullScreenPicture(titleLogical);
    MakeFrameBuffer(1, 0x11);
    // MakeFrameBuffer has set the frame buffer again, so these two calls fail to draw for want of
    // a picture alone.
    CA_DrawFullScreenPicture(3);    // the edition lacks it
    CA_DrawFullScreenPicture(116);  // absent from the archive
    EXPECT_EQ(Pixel(0, 0), 0x11);
}

// ---- Damaged archives -----------------------------------------------------

TEST_F(GraphicsArchive, DamagedArchivesEndWithAClearMessage) {
    const std::vector<uint8_t> picture = RandomBytes(6000, 9);
    GraphicsArchiveBuilder b(gameVariants[0], 0);
    b.SetPicture(3, 60, 100, picture);  // logical 4
    // A chunk right after the picture makes entry 4 the end of chunk 3, which several cases below
    // move.
    b.SetChunk(4, RandomBytes(100, 10));
    b.SetLogical(gfxTiles8, RandomBytes(tileChunkBytes, 4));  // chunk 135
    const GraphicsArchiveFiles good = b.Build();
    const std::string graph = PathOf("vgagraph");
    auto put24 = [](std::vector<uint8_t>& v, size_t at, uint32_t x) {
        v[at] = static_cast<uint8_t>(x);
        v[at + 1] = static_cast<uint8_t>(x >> 8);
        v[at + 2] = static_cast<uint8_t>(x >> 16);
    };
    // Reads from the undamaged header, so the positions stay right whatever a case has already
    // changed in its copy.
    auto offset = [&](int chunk) {
        const uint8_t* p = good.header.data() + 3 * chunk;
        return static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16);
    };

    struct Case {
        const char* name;
        std::function<void(GraphicsArchiveFiles&)> damage;
        int load;  // logical identifier to load, or -1 to fail while opening
        std::string message;
    };
    // Chunk 3 expands to 6000 bytes, 0x1770. Setting its fourth length byte to 0x40 claims
    // 0x40001770, or 1073747824; adding 1 to the second claims 256 bytes more than the code holds.
    // Ending the chunk three bytes after its start leaves too little for the four-byte length.
    // Chunk 135 is the last one stored, so dropping one byte of the file cuts it.
    const Case cases[] = {
        {"short dictionary", [](auto& f) { f.dictionary.resize(1019); }, -1,
         PathOf("vgadict") + ": the dictionary is damaged (1019 bytes instead of 1020)"},
        {"empty header",
         [](auto& f) {
             f.header.clear();
             // Without this the wrong offset count would be reported first and the missing size
             // table not reached.
             launchOptions.ignoreChunkCount = true;
         },
         -1, graph + ": the picture size table (chunk 0) is missing"},
        {"code leaves the dictionary",
         [](auto& f) {
             // Node 254 is the root, at byte 4 * 254 = 1016. With both children 0xFFFF, the first
             // bit of any code already leaves the dictionary.
             f.dictionary[4 * 254] = 0xFF;
             f.dictionary[4 * 254 + 1] = 0xFF;
             f.dictionary[4 * 254 + 2] = 0xFF;
             f.dictionary[4 * 254 + 3] = 0xFF;
         },
         -1, graph + ": damaged chunk 0"},
        {"chunk past the end of the file",
         [](auto& f) { f.data.resize(f.data.size() - 1); }, 183,
         graph + ": chunk 135 reaches past the end of the file"},
        {"offsets out of order",
         [&](auto& f) { put24(f.header, 3 * 4, offset(3) - 1); }, 4,
         graph + ": chunk 3 has a damaged offset"},
        {"no room for the length field",
         [&](auto& f) { put24(f.header, 3 * 4, offset(3) + 3); }, 4, graph + ": damaged chunk 3"},
        {"huge expanded length",
         [&](auto& f) { f.data[offset(3) + 3] = 0x40; }, 4,
         graph + ": chunk 3 claims an expanded length of 1073747824 bytes"},
        {"zero expanded length",
         [&](auto& f) { std::memset(&f.data[offset(3)], 0, 4); }, 4,
         "length or dest is null!"},
        {"code runs out",
         [&](auto& f) { f.data[offset(3) + 1] += 1; }, 4, graph + ": damaged chunk 3"},
        {"tile chunk code runs out",
         [&](auto& f) { put24(f.header, 3 * 136, offset(135) + 40); }, 183,
         graph + ": damaged chunk 135"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        launchOptions.ignoreChunkCount = false;
        // Each case damages its own copy, so the cases do not add up.
        GraphicsArchiveFiles files = good;
        c.damage(files);
        WriteArchive(files);
        if (c.load < 0) {
            EXPECT_EQ(OpenMessage(), c.message);
        } else {
            // The damage must go unnoticed on opening, because it concerns a chunk that is read
            // later.
            ASSERT_EQ(OpenMessage(), "<none>");
            EXPECT_EQ(test::FatalMessageOf([&] { CA_LoadGraphic(c.load); }), c.message);
            // The shutdown path has closed the archive.
            EXPECT_EQ(graphicsChunks[c.load], nullptr);
            // An empty offset table shows that the fatal path went through closing, not just that
            // this chunk was missing.
            EXPECT_TRUE(chunkOffset.empty());
        }
    }
}

TEST_F(GraphicsArchive, DamagedFullScreenPictureIsFatalToo) {
    GraphicsArchiveBuilder b(gameVariants[0], 0);
    // Random bytes hardly compress, so the 200 bytes cut off below are needed for the last part of
    // the picture.
    b.SetLogical(115, RandomBytes(fullScreenBytes, 5));
    GraphicsArchiveFiles files = b.Build();
    // The end offset moves back: the picture's code is cut short.
    uint32_t end = static_cast<uint32_t>(files.data.size() - 200);
    // The header's last three bytes are the end offset, low byte first. No later chunk is present,
    // so this offset alone decides where chunk 87 ends.
    for (int i = 0; i < 3; ++i)
        files.header[files.header.size() - 3 + static_cast<size_t>(i)] =
            static_cast<uint8_t>(end >> (8 * i));
    WriteArchive(files);
    ASSERT_EQ(OpenMessage(), "<none>");
    MakeFrameBuffer(2, 0);
    EXPECT_EQ(test::FatalMessageOf([] { CA_DrawFullScreenPicture(115); }),
              PathOf("vgagraph") + ": damaged chunk 87");
}

TEST_F(GraphicsArchive, WriterReportsFilesItCannotWrite) {
    GraphicsArchiveBuilder b(gameVariants[0], 0);
    std::string error;
    EXPECT_FALSE(b.Write((dir / "missing").string(), "tst", &error));
    // The dictionary is the first file written, so it is the one named when the directory does not
    // exist.
    EXPECT_EQ(error, "Can't write " + (dir / "missing" / "vgadict.tst").string());
    Write(b);
    // A successful write must leave nothing but the archive's own files, so any other extension
    // would be a leftover.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().extension(), ".tst") << entry.path();
}

}  // namespace
