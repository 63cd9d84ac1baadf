// The extra settings file and its command-line options: every value
// checked, unknown keys and bad values noted and ignored, files that are
// not regular files refused without a wait.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "options/extras.h"
#include "options/options.h"
#include "support/test_support.h"

namespace {

// Checks the settings parser on strings first, then through a fixture that puts a real file in a
// temporary directory and loads it. The loading tests share the globals launchOptions and
// extraSettings, so the fixture resets both. Where options matter, they are parsed into
// launchOptions before LoadExtraSettings runs, and the merged result is read from extraSettings.
// Complaints are looked for in the returned notes when parsing strings and on captured standard
// output when loading.
struct LineCase {
    const char* text;
    // True when the line must count as refused and leave a note; comments and the empty line do
    // neither.
    bool refused;
    // For a refused value this checks that the default survived: automapZoom is still 5 after
    // "17".
    bool (*holds)(const ExtraSettings& s);
};

TEST(ExtraSettings, EachLineIsCheckedOnItsOwn) {
    const LineCase cases[] = {
        {"widescreen = on", false, [](const ExtraSettings& s) { return s.widescreen; }},
        {"  widescreen=yes  \r", false, [](const ExtraSettings& s) { return s.widescreen; }},
        {"gamepad = 1", false, [](const ExtraSettings& s) { return s.gamepad; }},
        {"automap = off", false, [](const ExtraSettings& s) { return !s.automapKeys; }},
        {"automap-zoom = 16", false, [](const ExtraSettings& s) { return s.automapZoom == 16; }},
        {"automap-zoom = 17", true, [](const ExtraSettings& s) { return s.automapZoom == 5; }},
        {"automap-zoom = 1", true, [](const ExtraSettings& s) { return s.automapZoom == 5; }},
        {"automap-zoom = 6x", true, [](const ExtraSettings& s) { return s.automapZoom == 5; }},
        {"automap-zoom = 99999999999999999999", true, [](const ExtraSettings& s) { return s.automapZoom == 5; }},
        {"keys = modern", false, [](const ExtraSettings& s) { return s.keyPreset == KeyPreset::Modern; }},
        {"keys = wasd", true, [](const ExtraSettings& s) { return s.keyPreset == KeyPreset::Classic; }},
        {"raw-mouse = maybe", true, [](const ExtraSettings& s) { return !s.rawMouse; }},
        {"no-such-setting = on", true, [](const ExtraSettings&) { return true; }},
        {"just words", true, [](const ExtraSettings&) { return true; }},
        {"# widescreen = on", false, [](const ExtraSettings& s) { return !s.widescreen; }},
        {"; widescreen = on", false, [](const ExtraSettings& s) { return !s.widescreen; }},
        {"", false, [](const ExtraSettings& s) { return !s.widescreen; }},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.text);
        ExtraSettings s;
        const ExtrasParse p = ParseExtraSettings(c.text, "tolvane.ini", s);
        EXPECT_EQ(p.linesRefused, c.refused ? 1 : 0);
        EXPECT_EQ(p.notes.empty(), !c.refused);
        if (c.refused) {
            EXPECT_EQ(p.notes.rfind("tolvane.ini:1: ", 0), 0u) << p.notes;
        }
        EXPECT_TRUE(c.holds(s));
    }
}

TEST(ExtraSettings, WrittenTextReadsBackToTheSameSettings) {
    ExtraSettings changed;
    // Values away from the defaults, so that a setting lost on the way shows up: a fresh
    // automapZoom is 5, not 9.
    changed.widescreen = true;
    changed.automapZoom = 9;
    changed.keyPreset = KeyPreset::Modern;
    changed.rawMouse = true;
    changed.rawMouseScale = 37;
    ExtraSettings read;
    const ExtrasParse p = ParseExtraSettings(FormatExtraSettings(changed), "x", read);
    EXPECT_EQ(p.linesRefused, 0) << p.notes;
    EXPECT_EQ(FormatExtraSettings(read), FormatExtraSettings(changed));
}

class ExtraSettingsFile : public ::testing::Test {
protected:
    void SetUp() override { ResetLaunchOptions(); }
    // A load leaves its values in the global extraSettings, which would otherwise carry over into
    // later tests.
    void TearDown() override {
        ResetLaunchOptions();
        ResetExtraSettings();
    }
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before a test loads it.
    void Write(const std::string& text) { std::ofstream(dir / extrasFileName) << text; }
    test::TempDir dir;
};

// The zoom is set in both places, 8 in the file and 3 as an option, and 3 must win; widescreen
// comes from the file alone and the key preset from the options alone.
TEST_F(ExtraSettingsFile, TheCommandLineWinsOverTheFile) {
    Write("widescreen = on\nautomap-zoom = 8\n");
    const char* argv[] = {"tolvane", "--automap-zoom", "3", "--keys", "modern"};
    const OptionParse p = ParseOptions(5, const_cast<char**>(argv), launchOptions);
    ASSERT_FALSE(p.error) << p.messages;
    LoadExtraSettings(dir.str());
    EXPECT_TRUE(extraSettings.widescreen);
    EXPECT_EQ(extraSettings.automapZoom, 3);
    EXPECT_EQ(extraSettings.keyPreset, KeyPreset::Modern);
}

TEST_F(ExtraSettingsFile, BadOptionValuesAreCommandLineErrors) {
    // The gamepad option stands last, so no argument is left to be its value.
    const char* argv[] = {"tolvane", "--widescreen", "sometimes", "--gamepad"};
    const OptionParse p = ParseOptions(4, const_cast<char**>(argv), launchOptions);
    EXPECT_TRUE(p.error);
    EXPECT_NE(p.messages.find("The widescreen option expects on or off!"), std::string::npos);
    EXPECT_NE(p.messages.find("The gamepad option is missing its value!"), std::string::npos);
    // Neither rejected option may leave an entry for a later load to apply.
    EXPECT_TRUE(launchOptions.extraSettings.empty());
}

TEST_F(ExtraSettingsFile, NoFileOrAFileThatIsNoFileGivesTheDefaults) {
    LoadExtraSettings(dir.str());
    EXPECT_FALSE(extraSettings.widescreen);

    std::filesystem::create_directory(dir / extrasFileName);
    testing::internal::CaptureStdout();
    LoadExtraSettings(dir.str());
    EXPECT_NE(testing::internal::GetCapturedStdout().find("is a directory"), std::string::npos);
    // The path must be free again, as mkfifo fails on an existing name.
    std::filesystem::remove(dir / extrasFileName);

    // A FIFO nobody writes to would block a plain open.
    ASSERT_EQ(mkfifo((dir / extrasFileName).c_str(), 0600), 0);
    testing::internal::CaptureStdout();
    LoadExtraSettings(dir.str());
    EXPECT_NE(testing::internal::GetCapturedStdout().find("is a named pipe"), std::string::npos);
    EXPECT_FALSE(extraSettings.widescreen);
}

TEST_F(ExtraSettingsFile, AnOversizedFileIsNotRead) {
    // The first line alone is valid and 16 bytes long, so the file is 16 bytes over the limit;
    // widescreen staying off shows that no leading part was applied.
    Write("widescreen = on\n" + std::string(extrasFileLimit, '#'));
    testing::internal::CaptureStdout();
    LoadExtraSettings(dir.str());
    EXPECT_NE(testing::internal::GetCapturedStdout().find("is larger than"), std::string::npos);
    EXPECT_FALSE(extraSettings.widescreen);
}

}  // namespace
