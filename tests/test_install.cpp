// Installing into a prefix: the programs, the desktop entry, the icon and
// the manual pages land where a desktop expects them, and the installed
// game, started with no data files of the player's own, plays the free data
// set installed beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "imagefile/png_writer.h"
#include "options/options.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

// A file that can't be opened gives an empty string, not an error, so a missing manual page shows
// up as every search in it failing.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The install runs once for the whole suite, and the tests share its prefix and outcome through
// the static pointers. A failed install is only recorded in result_, so each test first asserts
// that its status is 0.
class Installed : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        prefix_ = new test::TempDir;
        result_ = new test::ProcessResult(test::RunProcess(
            TOLVANE_CMAKE, {"--install", TOLVANE_TOOLS_DIR, "--prefix", prefix_->str()}, "", {}, "", 120));
    }
    static void TearDownTestSuite() {
        delete result_;
        delete prefix_;
    }
    // The argument must not start with a slash: joining an absolute path would drop the prefix and
    // look at the running system instead.
    static fs::path At(const std::string& relative) { return prefix_->path() / relative; }
    static test::TempDir* prefix_;
    static test::ProcessResult* result_;
};
test::TempDir* Installed::prefix_ = nullptr;
test::ProcessResult* Installed::result_ = nullptr;

TEST_F(Installed, EverythingLandsInItsPlace) {
    ASSERT_EQ(result_->status, 0) << result_->out << result_->err;
    // EXPECT inside the loop lets one run name each missing file instead of stopping at the first.
    for (const char* file : {"bin/tolvane", "bin/tolvane-freedata", "bin/tolvane-data",
                             "share/applications/tolvane.desktop",
                             "share/icons/hicolor/128x128/apps/tolvane.png", "share/man/man6/tolvane.6",
                             "share/man/man6/tolvane-freedata.6", "share/man/man1/tolvane-data.1",
                             "share/tolvane/freedata/vswap.hm6", "share/tolvane/freedata/vswap.cvd"})
        EXPECT_TRUE(fs::exists(At(file))) << file;
    PngImage icon;
    ASSERT_TRUE(ReadPng(At("share/icons/hicolor/128x128/apps/tolvane.png").string(), &icon));
    EXPECT_EQ(icon.width, 128);
    EXPECT_EQ(icon.height, 128);
}

TEST_F(Installed, DesktopEntryValidates) {
    ASSERT_EQ(result_->status, 0);
    const std::string validator = "/usr/bin/desktop-file-validate";
    // The validator is a tool of the host, so its absence skips the test. The install status is
    // checked before this, so a failed install still fails here.
    if (!fs::exists(validator)) GTEST_SKIP() << "desktop-file-validate is not installed";
    const auto validate = test::RunProcess(validator, {At("share/applications/tolvane.desktop").string()});
    EXPECT_EQ(validate.status, 0) << validate.out << validate.err;
}

// The game's manual page shows its usage text line for line.
TEST_F(Installed, ManualPageCarriesTheUsageText) {
    ASSERT_EQ(result_->status, 0);
    std::string page = ReadText(At("share/man/man6/tolvane.6"));
    // The page source writes a backslash as \e. Each pass makes the text one character shorter, so
    // the loop ends. The search restarts at the front, so \ee would shrink twice, to a single
    // backslash.
    for (size_t at; (at = page.find("\\e")) != std::string::npos;) page.replace(at, 2, "\\");
    std::stringstream usage(UsageText(44100));
    // Each usage line is looked up in the whole page, so the order of lines isn't checked, and an
    // empty line matches anywhere.
    for (std::string line; std::getline(usage, line);)
        EXPECT_NE(page.find(line), std::string::npos) << "missing: " << line;
}

TEST_F(Installed, GamePlaysTheInstalledFreeData) {
    ASSERT_EQ(result_->status, 0);
    test::TempDir home;
    // HOME and XDG_DATA_HOME point into a fresh directory, which keeps data files of the user
    // running the test out of the search.
    const auto game = test::RunProcess(At("bin/tolvane").string(), {"--nowait"}, home.str(),
                                       {{"HOME", home.str()}, {"XDG_DATA_HOME", (home / "data").string()}},
                                       "", 8);
    const std::string expected = "Data dir: " + At("share/tolvane/freedata").lexically_normal().string();
    EXPECT_NE(game.out.find(expected), std::string::npos) << game.out << game.err;
    EXPECT_NE(game.out.find("Game layout:"), std::string::npos) << game.out;
    EXPECT_EQ(game.err.find("Can't open"), std::string::npos) << game.err;
}

// The second game's free data set is installed beside the first's and
// plays with --game cvd.
TEST_F(Installed, SecondGamePlaysWithTheGameOption) {
    ASSERT_EQ(result_->status, 0);
    test::TempDir home;
    // SDL's dummy drivers let the game run without a display or a sound device.
    const auto game = test::RunProcess(
        At("bin/tolvane").string(), {"--game", "cvd", "--timedemo", "--configdir", home.str()}, home.str(),
        {{"HOME", home.str()}, {"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}}, "", 60);
    EXPECT_EQ(game.status, 0) << game.out << game.err;
    // The suffix tells the two games apart, since both data sets share one directory.
    const std::string expected =
        "Data dir: " + At("share/tolvane/freedata").lexically_normal().string() + " (cvd)";
    EXPECT_NE(game.out.find(expected), std::string::npos) << game.out;
}

}  // namespace
