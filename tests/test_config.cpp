// The settings file: its layout field by field, a round trip, damaged,
// short and foreign files, and writing it where that is impossible.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <array>
#include <cstring>
#include <functional>
#include <filesystem>
#include <string>
#include <vector>

#include "config/config.h"
#include "input/input.h"
#include "sound/sound.h"
#include "options/options.h"
#include "paths/paths.h"
#include "playloop/playloop.h"
#include "sound/sound.h"
#include "platform/fatal.h"
#include "screens/screens.h"
#include "support/free_data_screen.h"
#include "support/test_support.h"
#include "view3d/frame.h"

namespace {

namespace fs = std::filesystem;

// Field offsets of the file.
constexpr size_t scoresAt = 2, effectAt = 464, musicAt = 468, digiAt = 472, mouseAt = 476,
                 joystickAt = 477, movementAt = 484, keysAt = 500, mouseButtonsAt = 572,
                 joystickButtonsAt = 588, viewAt = 716, sensitivityXAt = 720,
                 sensitivityYAt = 724, runAt = 728, crosshairAt = 729;

// Reads four bytes with the lowest first. The top byte is widened to unsigned before its shift,
// because a byte of 0x80 or more moved up 24 places would not fit a signed int. FF FF FF FF
// therefore reads as -1, the value of an unbound button.
int32_t Get32(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 |
                                static_cast<uint32_t>(b[at + 3]) << 24);
}
// The inverse of Get32, overwriting four bytes in place. The vector must already reach at + 4,
// since nothing here grows it. Going through unsigned gives negative values their two's complement
// bytes: -3 is stored as FD FF FF FF.
void Set32(std::vector<uint8_t>& b, size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}

// The settings are globals, so every test here starts from, and leaves behind, the same state:
// defaults in force, default scores, and a settings path that leads into a directory of its own.
class Config : public ::testing::Test {
protected:
    void SetUp() override {
        // The hardware flags are saved before they are overwritten, in the order in which TearDown
        // puts them back.
        saved = {fmAvailable, digiAvailable, mouseAvailable};
        fmAvailable = digiAvailable = true;
        mouseAvailable = true;
        ResetControlBindings();
        Config_DefaultHighScores();
        // Must come after the flags are set, because the defaults depend on the hardware: without
        // FM the default effect device is 1.
        Config_ApplyDefaults();
        ResetPathState();
        launchOptions.configDir = dir.str();
    }
    void TearDown() override {
        // The flags go back first, so that the defaults applied below are those of the real
        // hardware state and not of whatever the test pretended.
        fmAvailable = saved[0];
        digiAvailable = saved[1];
        mouseAvailable = saved[2];
        ResetControlBindings();
        Config_DefaultHighScores();
        Config_ApplyDefaults();
        ResetPathState();
        launchOptions.configDir.clear();
    }

    // Settings unlike every default.
    static void Unusual() {
        // Values are picked inside their valid ranges, so that a parse keeps them as they are and
        // reports no correction. A test that changes a default to one of these values loses its
        // power to tell kept from reset.
        viewSize = 12;
        mouseSensitivityX = 3;
        mouseSensitivityY = 8;
        alwaysRun = true;
        crosshairOn = true;
        mouseEnabled = false;
        buttonKeys[BTN_Fire] = 'f';
        buttonKeys[BTN_Pause] = 'p';
        movementKeys[MOVE_Forward] = 'w';
        mouseBindings[0] = BTN_Interact;
        // Slot 31 is the last of the 32 joystick slots, which checks the far end of that table.
        joystickBindings[31] = BTN_TurnLeft;
        SD_SetSoundMode(1);
        SD_SelectMusicDevice(0);
        SD_SelectDigiDevice(0);
        std::strcpy(highScores[3].name, "Somebody Else");
        highScores[3].score = 123456;
        highScores[3].level = 9;
        highScores[3].episode = 5;
    }

    test::TempDir dir;
    std::array<bool, 3> saved{};
};

// Checks the bytes against fixed offsets and not through Config_Parse: a mistake made alike in
// writing and reading would survive a round trip but not this.
TEST_F(Config, TheFileIs730BytesInItsFieldOrder) {
    Unusual();
    const std::vector<uint8_t> b = Config_Serialise();
    // An assertion that ends the test, since the lines below index up to byte 729.
    ASSERT_EQ(b.size(), configFileBytes);
    EXPECT_EQ(b[0], 0xFA);
    EXPECT_EQ(b[1], 0xFE);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[scoresAt])), "zu software-'92");
    // With records of 66 bytes, entry 3 starts at 2 + 3 * 66 = 200. Inside a record the name takes
    // 58 bytes, the score four at 58, the level two at 62 and the episode two at 64.
    const size_t entry3 = scoresAt + 3 * highScoreEntryBytes;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[entry3])), "Somebody Else");
    EXPECT_EQ(Get32(b, entry3 + 58), 123456);
    EXPECT_EQ(b[entry3 + 62] | b[entry3 + 63] << 8, 9);
    EXPECT_EQ(b[entry3 + 64] | b[entry3 + 65] << 8, 5);
    EXPECT_EQ(Get32(b, effectAt), 1);
    EXPECT_EQ(Get32(b, musicAt), 0);
    EXPECT_EQ(Get32(b, digiAt), 0);
    EXPECT_EQ(b[mouseAt], 0);
    // The gap between the joystick switch at 477 and the movement keys at 484 must be written as
    // zeros.
    for (size_t i = 478; i < 484; ++i) EXPECT_EQ(b[i], 0) << "unused byte " << i;
    EXPECT_EQ(Get32(b, movementAt), 'w');
    EXPECT_EQ(Get32(b, movementAt + 4), 0x4000004F);  // turn right: the Right arrow
    EXPECT_EQ(Get32(b, keysAt), 'f');
    EXPECT_EQ(Get32(b, keysAt + 4 * BTN_Pause), 'p');
    // Index 17 is the last of the 18 key slots: 500 + 4 * 17 = 568, and the slot ends at 572 where
    // the mouse buttons begin. An action without a key is stored as 0.
    EXPECT_EQ(Get32(b, keysAt + 4 * 17), 0);
    EXPECT_EQ(Get32(b, mouseButtonsAt), BTN_Interact);
    // The fourth and last mouse slot. An unbound button is stored as -1, unlike an unbound key,
    // which is 0.
    EXPECT_EQ(Get32(b, mouseButtonsAt + 12), -1);
    EXPECT_EQ(Get32(b, joystickButtonsAt), BTN_Fire);
    EXPECT_EQ(Get32(b, joystickButtonsAt + 4 * 31), BTN_TurnLeft);
    EXPECT_EQ(Get32(b, viewAt), 12);
    EXPECT_EQ(Get32(b, sensitivityXAt), 3);
    EXPECT_EQ(Get32(b, sensitivityYAt), 8);
    EXPECT_EQ(b[runAt], 1);
    EXPECT_EQ(b[crosshairAt], 1);
}

TEST_F(Config, WhatIsWrittenReadsBackTheSame) {
    Unusual();
    const std::vector<uint8_t> written = Config_Serialise();
    ResetControlBindings();
    Config_DefaultHighScores();
    Config_ApplyDefaults();
    // Makes sure the reset really undid the settings. Otherwise the comparison after the parse
    // would pass even if the parse did nothing.
    ASSERT_NE(Config_Serialise(), written);
    // Starts as true so that the check below also proves that the parse clears it when nothing
    // needed correcting.
    bool corrected = true;
    EXPECT_EQ(Config_Parse(written.data(), written.size(), &corrected), ConfigStatus::Read);
    EXPECT_FALSE(corrected);
    EXPECT_EQ(Config_Serialise(), written);
    EXPECT_EQ(effectDevice, 1);
    EXPECT_FALSE(mouseEnabled);
    EXPECT_STREQ(highScores[3].name, "Somebody Else");
}

TEST_F(Config, ShortForeignAndDamagedFiles) {
    Unusual();
    const std::vector<uint8_t> good = Config_Serialise();
    ResetControlBindings();
    Config_DefaultHighScores();
    Config_ApplyDefaults();
    const std::vector<uint8_t> defaults = Config_Serialise();

    // One way to spoil a good file: damage edits the bytes, status is what the parse must return,
    // and check looks at the settings afterwards. An empty check means there is nothing more to
    // look at.
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
        ConfigStatus status;
        std::function<void()> check;
    };
    // Numbers outside their range are pulled to the nearest limit: view size 30 becomes 21 and -3
    // becomes 4, sensitivity 12 becomes 9. Such a file still counts as Read. A switch is on for
    // any value but 0, and bytes past the layout are ignored.
    const Case cases[] = {
        {"empty", [](auto& b) { b.clear(); }, ConfigStatus::TooShort, {}},
        {"one byte", [](auto& b) { b.resize(1); }, ConfigStatus::TooShort, {}},
        {"wrong signature", [](auto& b) { b[0] = 0xFE; b[1] = 0xFA; }, ConfigStatus::Foreign, {}},
        {"signature only", [](auto& b) { b.resize(2); }, ConfigStatus::Partial,
         [&defaults] { EXPECT_EQ(Config_Serialise(), defaults) << "every field keeps its default"; }},
        {"cut inside the sensitivity", [](auto& b) { b.resize(723); }, ConfigStatus::Partial,
         [] {
             // The view size fills bytes 716 to 719, so a file of 723 bytes still holds it whole.
             EXPECT_EQ(viewSize, 12);
             // The horizontal sensitivity needs bytes 720 to 723 and the file ends after 722.
             // Three of its four bytes are there, and they must not be used.
             EXPECT_EQ(mouseSensitivityX, 5) << "the field the file ends inside keeps its default";
             EXPECT_EQ(mouseSensitivityY, 5);
             EXPECT_EQ(buttonKeys[BTN_Fire], 'f');
             EXPECT_STREQ(highScores[3].name, "Somebody Else");
         }},
        {"without the last three fields", [](auto& b) { b.resize(724); }, ConfigStatus::Read,
         [] {
             // 724 bytes end exactly behind the horizontal sensitivity. Such a file is complete in
             // its own right, hence Read and not Partial, and its value of 3 serves for both
             // directions.
             EXPECT_EQ(mouseSensitivityY, 3) << "the vertical sensitivity follows the horizontal";
             EXPECT_FALSE(alwaysRun);
             EXPECT_FALSE(crosshairOn);
             EXPECT_EQ(viewSize, 12);
         }},
        {"without the two switches", [](auto& b) { b.resize(728); }, ConfigStatus::Read,
         [] {
             // At 728 bytes the vertical sensitivity is in the file, so its own value of 8 wins
             // over the horizontal 3.
             EXPECT_EQ(mouseSensitivityY, 8);
             EXPECT_FALSE(alwaysRun);
         }},
        {"longer than the layout", [](auto& b) { b.resize(2000, 0x55); }, ConfigStatus::Read,
         [] { EXPECT_TRUE(crosshairOn); }},
        {"view size 30", [](auto& b) { Set32(b, viewAt, 30); }, ConfigStatus::Read,
         [] { EXPECT_EQ(viewSize, 21); }},
        {"view size -3", [](auto& b) { Set32(b, viewAt, -3); }, ConfigStatus::Read,
         [] { EXPECT_EQ(viewSize, 4); }},
        {"sensitivity 12", [](auto& b) { Set32(b, sensitivityXAt, 12); }, ConfigStatus::Read,
         [] { EXPECT_EQ(mouseSensitivityX, 9); }},
        {"mouse enabled 7", [](auto& b) { b[mouseAt] = 7; }, ConfigStatus::Read,
         [] { EXPECT_TRUE(mouseEnabled); }},
        {"switches of 2", [](auto& b) { b[runAt] = 2; b[crosshairAt] = 200; }, ConfigStatus::Read,
         [] {
             EXPECT_TRUE(alwaysRun);
             EXPECT_TRUE(crosshairOn);
         }},
        {"button bound to no action", [](auto& b) { Set32(b, mouseButtonsAt, 99); Set32(b, joystickButtonsAt, -7); },
         ConfigStatus::Read,
         [] {
             // Neither 99 nor -7 is an action. Both must become BTN_None, because limiting them to
             // a range would bind the button to some action nobody chose.
             EXPECT_EQ(mouseBindings[0], BTN_None);
             EXPECT_EQ(joystickBindings[0], BTN_None);
         }},
        {"no such effect device", [](auto& b) { Set32(b, effectAt, 5); Set32(b, digiAt, -1); },
         ConfigStatus::Read,
         [] {
             // A device number out of range is not simply moved to the nearest limit: the digi
             // device of -1 comes out as 2, not 0.
             EXPECT_EQ(effectDevice, 2);
             EXPECT_EQ(digiDevice, 2);
         }},
        {"a name without its end", [](auto& b) { std::memset(&b[scoresAt], 'A', 58); },
         ConfigStatus::Read, [] { EXPECT_EQ(std::strlen(highScores[0].name), 57u); }},
    };
    // Each case starts from the defaults and a fresh copy of the good file, so no case sees what
    // an earlier one left.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetControlBindings();
        Config_DefaultHighScores();
        Config_ApplyDefaults();
        std::vector<uint8_t> b = good;
        c.damage(b);
        // For the empty case data() may be null, so the parse has to look at the size before it
        // reads a byte.
        EXPECT_EQ(Config_Parse(b.data(), b.size()), c.status);
        // TooShort and Foreign reject the file as a whole. Here the settings must equal the
        // defaults byte for byte, even though the rest of the foreign file is valid.
        if (c.status != ConfigStatus::Read && c.status != ConfigStatus::Partial) {
            EXPECT_EQ(Config_Serialise(), defaults) << "nothing was changed";
        }
        // Calling an empty std::function throws, hence the test.
        if (c.check) c.check();
    }
}

TEST_F(Config, RequestsTheHardwareCannotMeetFallBack) {
    Unusual();
    SD_SetSoundMode(2);
    SD_SelectMusicDevice(1);
    SD_SelectDigiDevice(2);
    mouseEnabled = true;
    joystickEnabled = true;
    // Serialised while all the sound devices and the mouse are still there, so the file asks for
    // things that the parse below cannot provide.
    const std::vector<uint8_t> b = Config_Serialise();

    fmAvailable = digiAvailable = false;
    mouseAvailable = false;
    // A request that cannot be met is no damage to the file: the status stays Read.
    ASSERT_EQ(Config_Parse(b.data(), b.size()), ConfigStatus::Read);
    EXPECT_EQ(effectDevice, 1) << "AdLib effects without FM: the PC speaker";
    EXPECT_EQ(musicDevice, 0);
    EXPECT_EQ(digiDevice, 0);
    EXPECT_FALSE(mouseEnabled);
    EXPECT_FALSE(joystickEnabled) << "no joystick is open";

    // The defaults have to respect the missing hardware too, not only the values that come from a
    // file.
    Config_ApplyDefaults();
    EXPECT_EQ(effectDevice, 1);
    EXPECT_EQ(musicDevice, 0);
}

TEST_F(Config, LoadReportsWhyItUsesTheDefaults) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;  // empty: no file
        std::string line;
    };
    // It has the full length of 730 bytes, so only the signature can give it away.
    std::vector<uint8_t> foreign(730, 0x20);
    // The short case has its signature and three bytes of the first name. It is accepted as
    // partial, yet holds no whole field, so every setting still ends at its default.
    const Case cases[] = {
        {"missing", {}, "Config file not found, using the defaults\n"},
        {"short", {0xFA, 0xFE, 1, 2, 3},
         "Config file ends early, the settings it lacks keep their defaults\n"},
        {"one byte", {0xFA}, "Config file too short, using the defaults\n"},
        {"foreign", foreign, "Config file not a settings file, using the defaults\n"},
    };
    const std::string path = (dir.path() / "tolvane.cfg").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(path);
        if (!c.bytes.empty()) test::WriteFile(path, c.bytes);
        // Neither the default of 19 nor a value from any case, so the check at the end shows that
        // loading itself set the defaults.
        viewSize = 7;
        testing::internal::CaptureStdout();
        Config_Load();
        const std::string out = testing::internal::GetCapturedStdout();
        // Compared as a whole: the path comes first, then exactly one line with the reason, and
        // nothing else.
        EXPECT_EQ(out, "Config file: " + path + "\n" + c.line);
        EXPECT_EQ(viewSize, 19);
    }
}

TEST_F(Config, StoreThenLoadKeepsTheSettings) {
    Unusual();
    const std::vector<uint8_t> expected = Config_Serialise();
    Config_Store();
    const std::string path = (dir.path() / "tolvane.cfg").string();
    // The file must be exactly what Config_Serialise gave before the store, so storing neither
    // changes nor adds anything.
    EXPECT_EQ(test::ReadFile(path), expected);
    // Only the file itself is left: no temporary file beside it.
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1);

    ResetControlBindings();
    Config_ApplyDefaults();
    testing::internal::CaptureStdout();
    Config_Load();
    // A file that loads without trouble gets the path line alone.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Config file: " + path + "\n");
    EXPECT_EQ(Config_Serialise(), expected);
}

TEST_F(Config, AnUnwritableDirectoryIsReportedAndTheOldFileKept) {
    // A directory where the file should be: it cannot be replaced.
    std::filesystem::create_directories(dir.path() / "tolvane.cfg" / "inside");
    testing::internal::CaptureStdout();
    Config_Store();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("could not be written"), std::string::npos) << out;
    // The failed store must not have cleared the directory away to make room for the file.
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "tolvane.cfg" / "inside"));

    ResetPathState();
    // The second way to fail: the directory for the file does not exist, nor do its parents, and
    // the store has to report that as well.
    launchOptions.configDir = (dir.path() / "no" / "such" / "dir").string();
    testing::internal::CaptureStdout();
    Config_Store();
    EXPECT_NE(testing::internal::GetCapturedStdout().find("could not be written"),
              std::string::npos);
}

// An exit through a fatal error must not store the settings, which may be in a bad state by then.
// The text "old" stands in for the player's file: a store would turn its 3 bytes into 730.
TEST_F(Config, AFatalErrorLeavesTheFileAsItWas) {
    const std::string path = (dir.path() / "tolvane.cfg").string();
    test::WriteFile(path, std::string("old"));
    const std::string message = test::FatalMessageOf([] { ShutdownAndExit("broken: %d", 3); });
    EXPECT_EQ(message, "broken: 3");
    EXPECT_EQ(test::ReadFile(path).size(), 3u);
}

// A file cut anywhere keeps every field it holds whole; each field past its
// end, or cut by it, keeps its default. (A file without the vertical
// sensitivity uses the horizontal one for both.)
TEST_F(Config, AShortFileKeepsTheFieldsItHolds) {
    Unusual();
    const std::vector<uint8_t> good = Config_Serialise();
    ResetControlBindings();
    Config_DefaultHighScores();
    Config_ApplyDefaults();
    const std::vector<uint8_t> defaults = Config_Serialise();

    // A piece of the file that is taken whole or not at all.
    struct Field {
        size_t at, size;
    };
    std::vector<Field> fields;
    // A score record counts as one field: a cut inside its episode also drops its name and score.
    for (size_t i = 0; i < highScoreCount; ++i) fields.push_back({scoresAt + 66 * i, 66});
    for (size_t at : {effectAt, musicAt, digiAt}) fields.push_back({at, 4});
    fields.push_back({mouseAt, 1});
    fields.push_back({joystickAt, 1});
    // Movement keys, action keys, mouse buttons and joystick buttons lie back to back as four-byte
    // values, 4 + 18 + 4 + 32 = 58 of them from 484 up to 716. The unused bytes before them are
    // left out of the list.
    for (size_t at = movementAt; at < viewAt; at += 4) fields.push_back({at, 4});
    for (size_t at : {viewAt, sensitivityXAt, sensitivityYAt}) fields.push_back({at, 4});
    fields.push_back({runAt, 1});
    fields.push_back({crosshairAt, 1});
    ASSERT_NE(good, defaults);

    // Starts at 2 because a shorter file lacks its signature and is refused, and stops at 729,
    // where only the crosshair switch is missing.
    for (size_t cut = 2; cut < configFileBytes; ++cut) {
        SCOPED_TRACE(cut);
        ResetControlBindings();
        Config_DefaultHighScores();
        Config_ApplyDefaults();
        const std::vector<uint8_t> part(good.begin(), good.begin() + static_cast<ptrdiff_t>(cut));
        const ConfigStatus status = Config_Parse(part.data(), part.size());
        // The border is 724: with 723 bytes the horizontal sensitivity is cut, from 724 on the
        // file counts as complete.
        EXPECT_EQ(status, cut < sensitivityYAt ? ConfigStatus::Partial : ConfigStatus::Read);
        const std::vector<uint8_t> now = Config_Serialise();
        for (const Field& f : fields) {
            // The end of the field decides, not its start. The view size at 716 is held from a cut
            // of 720 on, and not yet at 719.
            const bool held = f.at + f.size <= cut;
            const std::vector<uint8_t>* from = held ? &good : &defaults;
            size_t at = f.at;
            // For cuts of 724 to 727 the expected vertical sensitivity is the horizontal one of
            // the good file, so the comparison reads from offset 720 while still checking the
            // bytes at 724.
            if (f.at == sensitivityYAt && !held && sensitivityXAt + 4 <= cut) {
                at = sensitivityXAt;
                from = &good;
            }
            const bool same = std::equal(now.begin() + static_cast<ptrdiff_t>(f.at),
                                         now.begin() + static_cast<ptrdiff_t>(f.at + f.size),
                                         from->begin() + static_cast<ptrdiff_t>(at));
            EXPECT_TRUE(same) << "field at " << f.at << (held ? " held" : " not held");
            // Stops at the first wrong field, as one mistake would otherwise be reported again for
            // hundreds of cuts.
            if (!same) return;
        }
    }
}

// A run without a device keeps what the player chose for it: the next run
// that has it plays as before. A change the player makes in such a run is
// kept all the same.
TEST_F(Config, ADeviceMissingThisRunKeepsThePlayersChoice) {
    const std::string path = (dir.path() / "tolvane.cfg").string();
    struct Hardware {
        bool fm, digi, mouse;
    };
    const Hardware all{true, true, true}, none{false, false, false};
    // One run of the game from start to quit. The hardware is set before loading, because loading
    // fits the settings to it, and the store at the end writes what the next run will find.
    const auto run = [&](Hardware h, const std::function<void()>& play) {
        fmAvailable = h.fm;
        digiAvailable = h.digi;
        mouseAvailable = h.mouse;
        testing::internal::CaptureStdout();
        Config_Load();
        testing::internal::GetCapturedStdout();
        if (play) play();
        Config_Store();
    };
    struct Choice {
        int effect, music, digi;
        bool mouse;
    };
    // Takes the devices in force at that moment, after the hardware had its say, which may differ
    // from what the player chose.
    const auto choice = [] { return Choice{effectDevice, musicDevice, digiDevice, mouseEnabled}; };
    const auto expect = [](Choice c, Choice want) {
        EXPECT_EQ(c.effect, want.effect);
        EXPECT_EQ(c.music, want.music);
        EXPECT_EQ(c.digi, want.digi);
        EXPECT_EQ(c.mouse, want.mouse);
    };

    // The very first run has no device and no file.
    run(none, [&] { expect(choice(), {1, 0, 0, false}); });
    // The fallbacks of the first run were stored without counting as choices. Had they been kept
    // as such, this run would still be on 1, 0, 0 and no mouse.
    run(all, [&] { expect(choice(), {2, 1, 2, true}); });
    {
        SCOPED_TRACE("a player's choice, then a run without the devices");
        run(all, [] {
            SD_SetSoundMode(1);
            SD_SelectDigiDevice(1);
        });
        // Digi device 1 stays in force without the digi hardware, while music drops to 0 and the
        // mouse goes off.
        run(none, [&] { expect(choice(), {1, 0, 1, false}); });
        // Music and mouse come back although the run between stored its settings without them.
        // Effect and digi stay at the 1 the player picked.
        run(all, [&] { expect(choice(), {1, 1, 1, true}); });
    }
    {
        SCOPED_TRACE("changed in the run without the devices");
        run(none, [] {
            // Effects were on 1, so going to 0 is a real change and replaces the older choice.
            SD_SetSoundMode(0);
            mouseEnabled = false;  // already off: nothing to keep
        });
        // Only the effect device has changed. The mouse is on again, since switching off what was
        // already off does not override the earlier choice.
        run(all, [&] { expect(choice(), {0, 1, 1, true}); });
    }
    const std::vector<uint8_t> bytes = test::ReadFile(path);
    ASSERT_EQ(bytes.size(), configFileBytes);
    EXPECT_EQ(Get32(bytes, effectAt), 0);
    EXPECT_EQ(Get32(bytes, musicAt), 1);
}

// Score records read from a file are held to what the board can show.
TEST_F(Config, ScoreRecordsAreHeldToTheirRanges) {
    struct Case {
        const char* what;
        int32_t score;
        // Unsigned 16-bit as in the file, so there is no negative level or episode to test, only
        // ones that are too large.
        uint16_t level, episode;
        int32_t wantScore;
        uint16_t wantLevel, wantEpisode;
    };
    // The limits are 0 and up for the score, 1 to 21 for the level and 0 to 5 for the episode. The
    // first record sits on both upper limits and must pass unchanged.
    const Case cases[] = {
        {"a real record", 123456, 21, 5, 123456, 21, 5},
        {"a negative score", -40, 3, 0, 0, 3, 0},
        {"level 0", 10, 0, 0, 10, 1, 0},
        {"a level past every game", 10, 900, 2, 10, 21, 2},
        {"an episode past every game", 10, 4, 60000, 10, 4, 5},
    };
    Unusual();
    const std::vector<uint8_t> good = Config_Serialise();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> b = good;
        // Record 2 starts at 2 + 66 * 2 = 134, which puts its score at 192, its level at 196 and
        // its episode at 198.
        const size_t at = scoresAt + 66 * 2;
        Set32(b, at + 58, c.score);
        // Low byte first: level 900 is 0x0384 and is written as 84 03.
        b[at + 62] = static_cast<uint8_t>(c.level), b[at + 63] = static_cast<uint8_t>(c.level >> 8);
        b[at + 64] = static_cast<uint8_t>(c.episode), b[at + 65] = static_cast<uint8_t>(c.episode >> 8);
        bool corrected = false;
        ASSERT_EQ(Config_Parse(b.data(), b.size(), &corrected), ConfigStatus::Read);
        // The flag must be set exactly when a value was changed, so the first case also guards
        // against a parse that always claims a correction.
        EXPECT_EQ(corrected, c.score != c.wantScore || c.level != c.wantLevel || c.episode != c.wantEpisode);
        EXPECT_EQ(highScores[2].score, c.wantScore);
        EXPECT_EQ(highScores[2].level, c.wantLevel);
        EXPECT_EQ(highScores[2].episode, c.wantEpisode);
        // The next record must come through untouched.
        EXPECT_STREQ(highScores[3].name, "Somebody Else");
    }
}

// A settings file that is not a file gives the defaults at once, saying
// what it is; a link to a file is read, and on quitting the file it leads
// to is replaced while the link stays.
TEST_F(Config, NotAFileOrALink) {
    const fs::path path = dir.path() / "tolvane.cfg";
    struct Case {
        const char* what;
        std::function<void()> make;
        std::string line;
    };
    // Opening a pipe for reading normally waits until somebody writes to it. A load that opened it
    // without looking first would hang this test.
    const Case cases[] = {
        {"named pipe", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); },
         "Config file is a named pipe, using the defaults\n"},
        {"directory", [&] { fs::create_directories(path / "inside"); },
         "Config file is a directory, using the defaults\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // remove_all and not remove, because the directory case has something inside and remove
        // refuses a directory that is not empty.
        fs::remove_all(path);
        c.make();
        viewSize = 7;
        testing::internal::CaptureStdout();
        Config_Load();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Config file: " + path.string() + "\n" + c.line);
        EXPECT_EQ(viewSize, 19);
    }
    fs::remove_all(path);

    fs::create_directories(dir.path() / "kept");
    Unusual();
    const std::vector<uint8_t> expected = Config_Serialise();
    test::WriteFile(dir.path() / "kept" / "settings", std::string("old"));
    // The target is relative, so it is resolved from the directory that holds the link, not from
    // the working directory.
    fs::create_symlink("kept/settings", path);
    Config_Store();
    // Renaming a new file onto the path itself would replace the link and leave the old text in
    // the target. Both checks together rule that out.
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(test::ReadFile(dir.path() / "kept" / "settings"), expected);
    ResetControlBindings();
    Config_ApplyDefaults();
    testing::internal::CaptureStdout();
    Config_Load();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Config_Serialise(), expected);
}

// Whatever a settings file holds, the score board keeps each column to
// itself: a name as wide as its bytes allow stops where a typed one must,
// and the widest score stays right of the level column.
TEST(ScoreBoard, ColumnsNeverRunIntoEachOther) {
    // Horizontal borders of the columns in pixels, which differ between the data sets: names end
    // at 132 or 146, levels at 176 or 194.
    struct Layout {
        const char* name;
        int nameLimitX;  // where the name column ends
        int levelRightX;  // where the level column ends
    };
    const Layout layouts[] = {{"hm6", 32 + 100, 176}, {"hm1", 32 + 100, 176}, {"cvm", 16 + 130, 194}};
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        test::FreeDataScreen screen(layout.name);
        Config_DefaultHighScores();
        // Draws the board and copies the whole 320 by 200 screen row by row, so that pixel x, y is
        // at index y * 320 + x.
        const auto board = [] {
            DrawScoreBoard();
            std::vector<uint8_t> pixels;
            for (int y = 0; y < 200; ++y)
                for (int x = 0; x < 320; ++x) pixels.push_back(test::FreeDataScreen::Pixel(x, y));
            return pixels;
        };
        // Compares two boards from a column to the right edge. Any pixel of a name that runs past
        // its limit shows up as a difference.
        const auto sameRight = [](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int fromX) {
            for (int y = 0; y < 200; ++y)
                for (int x = fromX; x < 320; ++x)
                    if (a[static_cast<size_t>(y * 320 + x)] != b[static_cast<size_t>(y * 320 + x)]) return false;
            return true;
        };
        const auto sameLeft = [](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int toX) {
            for (int y = 0; y < 200; ++y)
                for (int x = 0; x < toX; ++x)
                    if (a[static_cast<size_t>(y * 320 + x)] != b[static_cast<size_t>(y * 320 + x)]) return false;
            return true;
        };

        // The board without this name is the reference. The record is otherwise the same, so right
        // of the name column the two pictures must match.
        highScores[2].name[0] = 0;
        const std::vector<uint8_t> unnamed = board();
        for (char c : {'W', 'M', '#'}) {
            // Fills all 57 usable bytes, then sets the 58th to zero, since the name must end
            // inside its field.
            std::memset(highScores[2].name, c, highScoreNameBytes - 1);
            highScores[2].name[highScoreNameBytes - 1] = 0;
            EXPECT_TRUE(sameRight(board(), unnamed, layout.nameLimitX)) << "57 times " << c;
        }
        // Puts the ordinary names back, so that the next two boards differ in a single score.
        Config_DefaultHighScores();
        highScores[4].score = 0;
        const std::vector<uint8_t> nothing = board();
        // 2147483647 has ten digits, the most a score can have. If it grew to the left into the
        // level column, pixels left of levelRightX would change.
        highScores[4].score = INT32_MAX;
        EXPECT_TRUE(sameLeft(board(), nothing, layout.levelRightX));
    }
    // This test does not use the Config fixture, so it has to restore the scores itself.
    Config_DefaultHighScores();
}

}  // namespace
