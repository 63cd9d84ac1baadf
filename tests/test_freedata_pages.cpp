// The free data set's page-file content: page counts per edition, a picture
// for every logical sprite, sprite pages that survive the engine's encoder
// and decoder, the digitized sounds of the edition's tables, and the
// drawings saying what their roles say.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "freedata/content.h"
#include "freedata/layouts.h"
#include "freedata/levels/level_codes.h"
#include "sprites/sprite_roles.h"
#include "variants/variants.h"
#include "zu_pm/pm_writer.h"
#include "zu_pm/zu_pm.h"
#include "zu_vl/zu_vl.h"

namespace {

// Each test process builds its layout once.
const PageContent& ContentOf(const std::string& name) {
    static std::map<std::string, PageContent> built;
    auto it = built.find(name);
    if (it == built.end()) it = built.emplace(name, BuildPageContent(*FindLayout(name))).first;
    return it->second;
}

const GameVariant& VariantOf(const std::string& name) { return gameVariants[FindLayout(name)->variant]; }

struct Box {
    int left = 64, top = 64, right = -1, bottom = -1, count = 0;
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};
Box OpaqueBox(const Image64& img, uint8_t transparent) {
    Box b;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (img.pixels[y * 64 + x] != transparent) {
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y);
                ++b.count;
            }
    return b;
}

double MeanLight(const Image64& img, bool secondGame) {
    const Colour* pal = VL_StandardPalette(secondGame);
    double sum = 0;
    for (uint8_t v : img.pixels) sum += pal[v].r * 0.3 + pal[v].g * 0.59 + pal[v].b * 0.11;
    return sum / img.pixels.size();
}

const Image64& SpriteOf(const std::string& layout, int logical) {
    int n = LayoutLookup(VariantOf(layout).spriteMap, logical);
    return *ContentOf(layout).sprites.at(static_cast<size_t>(n));
}

class PageContentTest : public ::testing::TestWithParam<std::string> {};

TEST_P(PageContentTest, PageCountsFitTheEdition) {
    const PageContent& c = ContentOf(GetParam());
    const GameVariant& v = VariantOf(GetParam());
    // Two pages per wall code 1..63, then the eight door pages, so that no
    // wall code shares a page with a door.
    EXPECT_EQ(c.walls.size(), 126u + 8u);
    EXPECT_LE(2 * lvl::kHighestWallCode, static_cast<int>(c.walls.size()) - 8);
    int highest = -1;
    for (int id = 0; id < spriteIds; ++id) highest = std::max(highest, LayoutLookup(v.spriteMap, id));
    EXPECT_EQ(static_cast<int>(c.sprites.size()), highest + 1);
}

TEST_P(PageContentTest, EveryLogicalSpriteHasAPicture) {
    const PageContent& c = ContentOf(GetParam());
    const GameVariant& v = VariantOf(GetParam());
    for (int id = 0; id < spriteIds; ++id) {
        int n = LayoutLookup(v.spriteMap, id);
        if (n < 0) continue;
        ASSERT_TRUE(c.sprites.at(static_cast<size_t>(n)).has_value()) << "logical sprite " << id;
        EXPECT_GE(OpaqueBox(*c.sprites[static_cast<size_t>(n)], c.transparent).count, 20)
            << "logical sprite " << id;
    }
}

TEST_P(PageContentTest, SpritesSurviveTheEncoderAndDecoder) {
    const PageContent& c = ContentOf(GetParam());
    for (size_t n = 0; n < c.sprites.size(); ++n) {
        if (!c.sprites[n]) continue;
        const Image64& img = *c.sprites[n];
        std::vector<uint8_t> page = PM_EncodeSprite(PageImage(img.pixels), c.transparent);
        uint8_t out[spritePixels];
        bool covered[spritePixels];
        ASSERT_TRUE(PM_DecodeSprite(page.data(), static_cast<uint32_t>(page.size()), out, covered)) << n;
        for (int i = 0; i < spritePixels; ++i) {
            ASSERT_EQ(covered[i], img.pixels[i] != c.transparent) << "sprite " << n << " pixel " << i;
            if (covered[i]) {
                ASSERT_EQ(out[i], img.pixels[i]) << "sprite " << n << " pixel " << i;
            }
        }
    }
}

TEST_P(PageContentTest, WallsAreOpaqueAndEachFaceIsShaded) {
    const PageContent& c = ContentOf(GetParam());
    bool second = VariantOf(GetParam()).isSecondGame;
    for (const Image64& w : c.walls)
        ASSERT_EQ(std::count(w.pixels.begin(), w.pixels.end(), c.transparent), 0);
    // The east-west face of every code is a darker copy of its north-south face.
    for (size_t p = 0; p + 1 < c.walls.size(); p += 2)
        EXPECT_LT(MeanLight(c.walls[p + 1], second), MeanLight(c.walls[p], second) * 0.9) << "page " << p;
    // Distinct designs: the light faces of the codes the levels use, and the
    // four door pages (plain, door side, lift, locked), all differ.
    std::set<std::array<uint8_t, 4096>> faces;
    for (int code = 1; code <= lvl::kHighestWallCode; ++code) faces.insert(c.walls[2 * code - 2].pixels);
    for (size_t p = c.walls.size() - 8; p < c.walls.size(); p += 2) faces.insert(c.walls[p].pixels);
    EXPECT_EQ(faces.size(), static_cast<size_t>(lvl::kHighestWallCode + 4));
}

double Luma(const Colour& c) { return c.r * 0.3 + c.g * 0.59 + c.b * 0.11; }

// Mean light step between neighbouring columns (dx = 1) or rows, at each
// offset 0..63; offset 63 is the step across the page's wrap.
std::array<double, 64> Steps(const Image64& img, bool secondGame, bool alongX) {
    const Colour* pal = VL_StandardPalette(secondGame);
    std::array<double, 64> steps{};
    for (int a = 0; a < 64; ++a)
        for (int b = 0; b < 64; ++b) {
            int x0 = alongX ? a : b, y0 = alongX ? b : a;
            int x1 = alongX ? (a + 1) % 64 : b, y1 = alongX ? b : (a + 1) % 64;
            steps[static_cast<size_t>(a)] +=
                std::abs(Luma(pal[img.pixels[y0 * 64 + x0]]) - Luma(pal[img.pixels[y1 * 64 + x1]])) / 64;
        }
    return steps;
}

// Walls repeat side by side, a material's decorated faces among its plain
// ones: the step across a page's left-right edge is no harsher than the
// harshest step inside the plain face (its joints), nor than the step
// across its middle, where every material's pattern repeats. Plain faces
// also join top to bottom.
TEST_P(PageContentTest, WallFacesTileWithoutSeams) {
    const PageContent& c = ContentOf(GetParam());
    const bool second = VariantOf(GetParam()).isSecondGame;
    for (const lvl::WallFamily& family : lvl::kWallFamilies)
        for (bool alongX : {true, false}) {
            const std::array<double, 64> plain = Steps(c.walls[2 * family.plain - 2], second, alongX);
            const double inside = *std::max_element(plain.begin(), plain.end() - 1);
            const double allowed = std::max(inside * 1.3 + 4, plain[31] * 1.5 + 8);
            std::vector<int> faces = {family.plain};
            if (alongX) faces.insert(faces.end(), family.deco, family.deco + family.decoCount);
            for (int code : faces) {
                std::array<double, 64> s = Steps(c.walls[2 * code - 2], second, alongX);
                EXPECT_LE(s[63], allowed)
                    << family.name << " code " << code << (alongX ? " left-right" : " top-bottom");
            }
        }
}

// Marks of materials that read wrong: pink on a red brick's lit edges (a
// channel clipping turns the brick's hue), and a hedge of single-pixel
// noise in place of leaves.
TEST_P(PageContentTest, MaterialsKeepTheirColourAndGrain) {
    const PageContent& c = ContentOf(GetParam());
    const bool second = VariantOf(GetParam()).isSecondGame;
    const Colour* pal = VL_StandardPalette(second);
    // (The second game's faces under these codes are steel panels.)
    for (int code : {lvl::kWallRedBrick, lvl::kWallBrickBanner, lvl::kWallBrickCrest}) {
        if (second) break;
        int pink = 0;
        for (uint8_t v : c.walls[2 * code - 2].pixels) pink += pal[v].r - pal[v].g > 90 && pal[v].g - pal[v].b < 20;
        EXPECT_EQ(pink, 0) << "code " << code;
    }
    std::array<double, 64> s = Steps(c.walls[2 * lvl::kWallHedge - 2], second, true);
    double mean = 0;
    for (double v : s) mean += v / 64;
    EXPECT_LT(mean, 24) << "the hedge is speckled pixel by pixel";
}

TEST_P(PageContentTest, SoundsMatchTheEditionsDigitizedTables) {
    // Digitized indices the edition's registration tables reach.
    static const std::map<std::string, size_t> expected = {
        {"hm6", 46}, {"hm6a", 46}, {"hm6a1", 46}, {"hm3", 46}, {"hm1", 33},
        {"cvd", 40}, {"cv1", 40},  {"cv2", 40},   {"cv3", 40}, {"cvm", 39}};
    const PageContent& c = ContentOf(GetParam());
    ASSERT_EQ(c.sounds.size(), expected.at(GetParam()));
    for (size_t i = 0; i < c.sounds.size(); ++i) {
        const std::vector<uint8_t>& s = c.sounds[i];
        EXPECT_GE(s.size(), 700u) << i;     // a tenth of a second at 7042 Hz
        EXPECT_LE(s.size(), 21126u) << i;   // three seconds
        auto [lo, hi] = std::minmax_element(s.begin(), s.end());
        EXPECT_GE(*hi - *lo, 100) << "sound " << i << " is nearly silent";
    }
}

TEST_P(PageContentTest, TwoBuildsAreIdentical) {
    const PageContent& a = ContentOf(GetParam());
    PageContent b = BuildPageContent(*FindLayout(GetParam()));
    ASSERT_EQ(a.walls.size(), b.walls.size());
    for (size_t i = 0; i < a.walls.size(); ++i) EXPECT_EQ(a.walls[i].pixels, b.walls[i].pixels);
    ASSERT_EQ(a.sprites.size(), b.sprites.size());
    for (size_t i = 0; i < a.sprites.size(); ++i) {
        ASSERT_EQ(a.sprites[i].has_value(), b.sprites[i].has_value());
        if (a.sprites[i]) {
            EXPECT_EQ(a.sprites[i]->pixels, b.sprites[i]->pixels) << i;
        }
    }
    EXPECT_EQ(a.sounds, b.sounds);
    EXPECT_EQ(a.transparent, b.transparent);
}

// Packed the way the data-set writer packs it, the content gives a page file
// whose sections start where the edition's tables expect them.
TEST_P(PageContentTest, PacksIntoAPageFile) {
    const PageContent& c = ContentOf(GetParam());
    PageFileWriter writer;
    for (const Image64& w : c.walls) writer.AddWall(w.pixels);
    writer.BeginSprites();
    for (const std::optional<Image64>& s : c.sprites) {
        if (s)
            writer.AddSprite(s->pixels, c.transparent);
        else
            writer.AddEmptyPage();
    }
    writer.BeginSounds();
    for (const std::vector<uint8_t>& s : c.sounds) writer.AddSound(s);
    std::vector<uint8_t> file = writer.Build();
    auto u16 = [&](size_t at) { return static_cast<int>(file[at] | (file[at + 1] << 8)); };
    EXPECT_EQ(u16(2), 134);  // first sprite page: walls and door pages before it
    EXPECT_EQ(u16(4), 134 + static_cast<int>(c.sprites.size()));
    // The sound index is the last page: four bytes a sound.
    int pages = u16(0);
    size_t offsetAt = 6 + 4 * static_cast<size_t>(pages - 1);
    uint32_t indexOffset = file[offsetAt] | (file[offsetAt + 1] << 8) | (file[offsetAt + 2] << 16) |
                           (static_cast<uint32_t>(file[offsetAt + 3]) << 24);
    EXPECT_EQ(file.size() - indexOffset, 4 * c.sounds.size());
}

// What the pictures show, checked through the roles of one edition per game.
TEST_P(PageContentTest, PicturesFollowTheirRoles) {
    const std::string layout = GetParam();
    const PageContent& c = ContentOf(layout);
    std::vector<SpriteRole> roles = SpriteRolesOf(VariantOf(layout));
    std::map<int, const SpriteRole*> firstOfKind;  // first walking image, front view
    for (const SpriteRole& r : roles) {
        if (r.use != SpriteUse::Actor) continue;
        const Image64& img = SpriteOf(layout, r.sprite);
        // A rotating pose shows a different picture from each of the four
        // main directions.
        if (r.rotation == 0) {
            std::set<std::array<uint8_t, 4096>> views;
            for (int k = 0; k < 8; k += 2) views.insert(SpriteOf(layout, r.sprite + k).pixels);
            EXPECT_EQ(views.size(), 4u) << "sprite " << r.sprite;
        }
        if (r.pose == Pose::Walk && r.frame == 1 && r.rotation <= 0 && !firstOfKind.count(r.kind))
            firstOfKind[r.kind] = &r;
        // Bodies lie on the floor: lower than wide, and touching the bottom.
        if (r.pose == Pose::Dead) {
            Box b = OpaqueBox(img, c.transparent);
            EXPECT_LT(b.Height(), b.Width()) << "sprite " << r.sprite;
            EXPECT_LT(b.Height(), 32) << "sprite " << r.sprite;
            EXPECT_GE(b.bottom, 60) << "sprite " << r.sprite;
        }
    }
    // Every kind walks in its own look.
    std::set<std::array<uint8_t, 4096>> looks;
    for (auto& [kind, role] : firstOfKind) looks.insert(SpriteOf(layout, role->sprite).pixels);
    EXPECT_EQ(looks.size(), firstOfKind.size());
    EXPECT_GE(firstOfKind.size(), 5u);

    // Weapons in hand: anchored at the bottom centre, each attack frame
    // different from the idle one.
    for (size_t w = 0; w < weaponSpriteBase.size(); ++w) {
        const Image64& idle = SpriteOf(layout, weaponSpriteBase[w]);
        Box b = OpaqueBox(idle, c.transparent);
        EXPECT_EQ(b.bottom, 63) << "weapon " << w;
        EXPECT_NEAR((b.left + b.right) / 2.0, 32, 12) << "weapon " << w;
        EXPECT_GE(b.Height(), 24) << "weapon " << w;
        for (int f = 1; f < weaponFrames; ++f)
            EXPECT_NE(SpriteOf(layout, weaponSpriteBase[w] + f).pixels, idle.pixels) << w << "/" << f;
    }
}

// Walls are painted in depth: light, shadow, wear and detail give a page
// many tones (a median of at least 24 colours, none flat), and the second
// game has faces of its own under most of its codes.
TEST_P(PageContentTest, WallsHaveDepthAndEachGameItsOwnLook) {
    const PageContent& c = ContentOf(GetParam());
    std::vector<size_t> colours;
    for (const Image64& w : c.walls) colours.push_back(std::set<uint8_t>(w.pixels.begin(), w.pixels.end()).size());
    std::sort(colours.begin(), colours.end());
    EXPECT_GE(colours[colours.size() / 2], 24u);
    EXPECT_GE(colours.front(), 8u);
    const PageContent& first = ContentOf("hm6");
    if (VariantOf(GetParam()).isSecondGame) {
        size_t own = 0;
        for (size_t p = 0; p < c.walls.size(); ++p) own += c.walls[p].pixels != first.walls[p].pixels;
        EXPECT_GT(own, c.walls.size() / 2);
    }
}

// Shape alone tells the soldiers apart: the standing and walking pictures of
// any two of the four kinds, view for view, overlap well below fully.
TEST_P(PageContentTest, SoldierKindsHaveTheirOwnSilhouettes) {
    const std::string layout = GetParam();
    const PageContent& c = ContentOf(layout);
    std::map<ActorKind, std::map<std::tuple<int, int, int>, const Image64*>> views;
    for (const SpriteRole& r : SpriteRolesOf(VariantOf(layout)))
        if (r.use == SpriteUse::Actor && (r.pose == Pose::Stand || r.pose == Pose::Walk))
            views[r.kind][{int(r.pose), r.frame, r.rotation}] = &SpriteOf(layout, r.sprite);
    const ActorKind soldiers[] = {AK_Rifleman, AK_Lieutenant, AK_Trooper, AK_Abomination};
    for (size_t i = 0; i < 4; ++i)
        for (size_t j = i + 1; j < 4; ++j) {
            double sum = 0;
            int n = 0;
            for (const auto& [key, a] : views[soldiers[i]]) {
                auto other = views[soldiers[j]].find(key);
                if (other == views[soldiers[j]].end()) continue;
                int both = 0, either = 0;
                for (int p = 0; p < 64 * 64; ++p) {
                    bool x = a->pixels[p] != c.transparent, y = other->second->pixels[p] != c.transparent;
                    both += x && y;
                    either += x || y;
                }
                sum += either ? double(both) / either : 1;
                ++n;
            }
            ASSERT_GT(n, 0);
            EXPECT_LT(sum / n, 0.85) << "kinds " << soldiers[i] << " and " << soldiers[j];
        }
}

// A body crumples as it dies: by its second image it has folded at the
// knees and hips, so it fills most of its box, where a standing figure
// tipped over whole would leave the box's corners empty. Every dying image
// rests on the floor.
TEST_P(PageContentTest, DeathsCrumpleBeforeTheyFall) {
    const std::string layout = GetParam();
    const PageContent& c = ContentOf(layout);
    for (const SpriteRole& r : SpriteRolesOf(VariantOf(layout))) {
        if (r.use != SpriteUse::Actor || r.pose != Pose::Dying || r.kind == AK_Hound) continue;
        const Box b = OpaqueBox(SpriteOf(layout, r.sprite), c.transparent);
        EXPECT_GE(b.bottom, 62) << "kind " << r.kind << " dying " << int(r.frame);
        if (r.frame == 2 && r.kind != AK_Wisp) {
            EXPECT_GE(double(b.count) / (b.Width() * b.Height()), 0.5) << "kind " << r.kind << " dying " << int(r.frame);
        }
    }
}

// The guard is dressed: apart from face and hands, his picture is not in
// the hue of skin.
TEST_P(PageContentTest, TheGuardsUniformIsNotTheColourOfSkin) {
    const std::string layout = GetParam();
    const PageContent& c = ContentOf(layout);
    const Colour* pal = VL_StandardPalette(VariantOf(layout).isSecondGame);
    for (const SpriteRole& r : SpriteRolesOf(VariantOf(layout))) {
        if (r.use != SpriteUse::Actor || r.kind != AK_Rifleman || r.pose != Pose::Stand) continue;
        int skin = 0, all = 0;
        for (uint8_t v : SpriteOf(layout, r.sprite).pixels) {
            if (v == c.transparent) continue;
            ++all;
            const double R = pal[v].r, G = pal[v].g, B = pal[v].b;
            const double top = std::max({R, G, B}), low = std::min({R, G, B});
            if (top < 60 || top - low < 0.25 * top || R < G || G < B) continue;
            const double hue = 60 * (G - B) / (top - low);  // red .. yellow
            skin += hue > 12 && hue < 42;
        }
        EXPECT_LT(skin, all / 4) << "rotation " << int(r.rotation);
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, PageContentTest,
                         ::testing::Values("hm6", "hm6a", "hm6a1", "hm1", "hm3", "cvd", "cvm", "cv1", "cv2", "cv3"));

}  // namespace
