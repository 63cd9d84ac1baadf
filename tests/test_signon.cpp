// The built-in sign-on pictures: the start-up draws its device indicators
// on them, so where those go the picture must be a dark, empty well, and
// the corner the "Press a key" bar takes its colour from must stay black.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "screens/signon.h"
#include "zu_vl/zu_vl.h"

namespace {

struct Rect {
    int x, y, w, h;
};

// Where the start-up lights its indicators: three columns of ten memory
// bars and four device marks.
std::vector<Rect> IndicatorRects() {
    std::vector<Rect> rects;
    for (int column = 0; column < 3; ++column)
        for (int i = 0; i < 10; ++i) rects.push_back({49 + 40 * column, 163 - 8 * i, 6, 5});
    for (int y : {82, 105, 128, 151}) rects.push_back({164, y, 12, 2});
    return rects;
}

int Brightest(const Colour& c) { return std::max({c.r, c.g, c.b}); }

class SignOn : public ::testing::TestWithParam<bool> {};

TEST_P(SignOn, IndicatorsSitInDarkWellsClearOfTheArtwork) {
    const bool second = GetParam();
    const std::vector<uint8_t> picture = BuildSignOnPicture(second);
    ASSERT_EQ(picture.size(), 320u * 200u);
    const Colour* palette = VL_StandardPalette(second);
    for (const Rect& r : IndicatorRects())
        // One pixel round each indicator too, so a lit bar never touches a
        // bright edge or a letter.
        for (int y = r.y - 1; y <= r.y + r.h; ++y)
            for (int x = r.x - 1; x <= r.x + r.w; ++x)
                EXPECT_LT(Brightest(palette[picture[static_cast<size_t>(y * 320 + x)]]), 80)
                    << "indicator at (" << r.x << ", " << r.y << "), pixel (" << x << ", " << y << ")";
}

TEST_P(SignOn, CornerIsBlackAndThePictureIsTheSameEachTime) {
    const bool second = GetParam();
    const std::vector<uint8_t> picture = BuildSignOnPicture(second);
    const Colour& corner = VL_StandardPalette(second)[picture[0]];
    EXPECT_EQ(corner.r + corner.g + corner.b, 0);
    EXPECT_EQ(picture, BuildSignOnPicture(second));
    EXPECT_NE(picture, BuildSignOnPicture(!second));
}

INSTANTIATE_TEST_SUITE_P(BothGames, SignOn, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "SecondGame" : "FirstGame");
                         });

}  // namespace
