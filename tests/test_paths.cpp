// Finding the configuration directory and the data files, and choosing the
// edition from what is found.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "options/options.h"
#include "paths/paths.h"
#include "support/test_support.h"
#include "variants/variants.h"

namespace fs = std::filesystem;

namespace {

// Checks how the configuration directory, the data files and the edition are chosen, using
// throwaway directories filled with empty or sparse files. Tests on the Paths fixture call the
// functions directly and inspect the global launchOptions, dataDir and dataDirCandidates, which
// the fixture resets around each test. PathsProcess tests start the real program in a child
// process and judge it by its output, exit status and the directories it leaves behind. In both
// groups the helpers first lay out the files on disk, then discovery runs, and the reported
// directory, extension and layout are compared with a table of cases.
const char* const mapStems[] = {"gamemaps.", "vswap.", "maphead."};
// These five take baseExt while the three map stems take fileExt, so a full set is 3 + 5 = 8
// files. The completeness test asserts that number.
const char* const baseStems[] = {"vgahead.", "vgagraph.", "vgadict.", "audiohed.", "audiot."};

// For the stem "vswap." and the extension "hm6" the three values give vswap.hm6, VSWAP.HM6 and
// VSWAP.hm6.
enum class Spelling { Lower, Upper, UpperStem };

// The stem already ends in its dot, so joining the two parts gives the whole file name.
std::string Spell(const std::string& stem, const std::string& ext, Spelling s) {
    // Takes its string by value, so the caller's stem and extension keep their case. Only a to z
    // change, whatever the locale.
    auto upper = [](std::string t) {
        for (char& c : t)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return t;
    };
    switch (s) {
        case Spelling::Upper: return upper(stem + ext);
        case Spelling::UpperStem: return upper(stem) + ext;
        default: return stem + ext;
    }
}

// A complete set of empty data files: maps, page file and map header with
// fileExt, graphics and audio with baseExt.
void MakeDataSet(const fs::path& dir, const std::string& fileExt, const std::string& baseExt,
                 bool maptemp = false, Spelling spelling = Spelling::Lower) {
    fs::create_directories(dir);
    for (const char* stem : mapStems) {
        std::string s = stem;
        // The swap happens on the lower-case stem, before Spell changes the case; a comparison
        // after spelling would miss GAMEMAPS.
        if (maptemp && s == "gamemaps.") s = "maptemp.";
        test::WriteFile(dir / Spell(s, fileExt, spelling), std::string());
    }
    for (const char* stem : baseStems)
        test::WriteFile(dir / Spell(stem, baseExt, spelling), std::string());
}

// Gives a file an exact length without caring about its content, which is enough where an edition
// is told by file size. resize_file needs an existing file, hence the empty write first.
void Sized(const fs::path& path, uintmax_t size) {
    test::WriteFile(path, std::string());
    fs::resize_file(path, size);  // sparse: no real bytes are written
}

// Each in-process test starts from the defaults.
class Paths : public ::testing::Test {
protected:
    void SetUp() override {
        launchOptions = LaunchOptions{};
        ResetPathState();
    }
    // The options and the path state are global to the test process, so they are also cleared
    // afterwards and tests outside this fixture do not inherit them.
    void TearDown() override {
        launchOptions = LaunchOptions{};
        ResetPathState();
    }
};

std::string ExecutableDirOfThisTest() {
    // Works through the Linux /proc link to the running binary. The result has no trailing
    // separator; a test that compares it with a data directory candidate adds the "/" itself.
    return fs::canonical("/proc/self/exe").parent_path().string();
}

// The directory SDL reports for a program at path: its folder with a
// trailing separator, all links resolved.
std::string BaseDirOf(const fs::path& program) {
    return fs::canonical(program).parent_path().string() + "/";
}

// A private copy of the program, so that a test controls what lies beside it.
fs::path CopyProgram(const fs::path& dir) {
    // copy_file does not create parent directories, and it throws if the target already exists, so
    // dir must not hold an earlier copy.
    fs::create_directories(dir);
    fs::path target = dir / "tolvane";
    fs::copy_file(test::TolvaneBinary(), target);
    // The add option keeps the copied permission bits and makes sure the owner can read, write and
    // execute the copy.
    fs::permissions(target, fs::perms::owner_all, fs::perm_options::add);
    return target;
}

// Stops the program right after start-up has chosen the data: no joystick
// with that index exists, so the engine ends before it opens a window.
const std::vector<std::string> stopAfterDiscovery = {"--joystick", "99"};

// args is a copy, so a shared base list can be extended for one run and used unchanged for the
// next.
std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

}  // namespace

TEST_F(Paths, FindFileAnyCaseTriesTheFiveSpellingsInOrder) {
    // The cases with several files pin down the order: all lower case, then all upper case, then
    // an upper-case stem with a lower-case extension, then only the first letter in upper case. A
    // mixed form such as vSwAp.hm6 is not found when asked for as VSWAP.HM6, because no generated
    // spelling equals it.
    const struct {
        std::vector<std::string> files;
        std::string asked;
        std::string found;  // empty: none
    } cases[] = {
        {{"vswap.hm6"}, "vswap.hm6", "vswap.hm6"},
        {{"vswap.hm6"}, "VSWAP.HM6", "vswap.hm6"},
        {{"VSWAP.HM6"}, "vswap.hm6", "VSWAP.HM6"},
        {{"VSWAP.hm6"}, "vswap.HM6", "VSWAP.hm6"},
        {{"Vswap.hm6"}, "vSWAP.HM6", "Vswap.hm6"},
        {{"A.B.hm6"}, "a.b.HM6", "A.B.hm6"},  // the extension starts at the last dot
        {{"X"}, "x", "X"},
        {{"vSwAp.hm6"}, "VSWAP.HM6", ""},
        {{"vswap.hm6"}, "vswap.hm1", ""},
        // Earlier spellings win.
        {{"vswap.hm6", "VSWAP.HM6"}, "Vswap.hm6", "vswap.hm6"},
        {{"VSWAP.HM6", "Vswap.hm6", "VSWAP.hm6"}, "vswap.Hm6", "VSWAP.HM6"},
        {{"VSWAP.hm6", "Vswap.hm6"}, "vswap.Hm6", "VSWAP.hm6"},
        // A backslash splits the path as well: only the part after it changes.
        {{"aB\\vswap.hm6"}, "aB\\VSWAP.HM6", "aB\\vswap.hm6"},
        // Letters outside ASCII stay as they are.
        {{"\xc3\x89vswap.hm6"}, "\xc3\x89VSWAP.HM6", "\xc3\x89vswap.hm6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        // A fresh directory for each case keeps spellings from earlier cases out of the search.
        // The cases rely on a case-sensitive file system, where vswap.hm6 and VSWAP.HM6 can exist
        // side by side.
        test::TempDir dir;
        for (const auto& f : c.files) test::WriteFile(dir / f, std::string());
        auto found = FindFileAnyCase((dir / c.asked).string());
        if (c.found.empty()) {
            // The streamed *found is evaluated only when the check fails, and then the optional
            // does hold a value.
            EXPECT_FALSE(found.has_value()) << *found;
        } else {
            // ASSERT leaves the test on failure, so the next line never dereferences an empty
            // optional.
            ASSERT_TRUE(found.has_value());
            EXPECT_EQ(*found, (dir / c.found).string());
        }
    }
}

TEST_F(Paths, FindFileAnyCaseWantsARegularFileAndKeepsTheDirectoryAsGiven) {
    test::TempDir dir;
    // A directory bears the exact name asked for. It must not count as a hit, and once VSWAP.HM6
    // exists as a file the search has to go past the directory and reach it.
    fs::create_directory(dir / "vswap.hm6");
    EXPECT_FALSE(FindFileAnyCase((dir / "vswap.hm6").string()).has_value());
    test::WriteFile(dir / "VSWAP.HM6", std::string());
    EXPECT_EQ(FindFileAnyCase((dir / "vswap.hm6").string()), (dir / "VSWAP.HM6").string());

    fs::create_directory(dir / "Data");
    test::WriteFile(dir / "Data" / "vswap.hm6", std::string());
    // Only the last path component is respelled: "DATA" does not match the existing "Data",
    // although the file name alone would have been found.
    EXPECT_FALSE(FindFileAnyCase((dir / "DATA" / "VSWAP.HM6").string()).has_value());
    EXPECT_EQ(FindFileAnyCase((dir / "Data" / "VSWAP.HM6").string()),
              (dir / "Data" / "vswap.hm6").string());

    // A path ending in a separator names no file.
    EXPECT_FALSE(FindFileAnyCase(dir.str() + "/").has_value());
    EXPECT_FALSE(FindFileAnyCase("").has_value());
}

TEST_F(Paths, DataFilePathPrefersTheSpellingOnDisk) {
    test::TempDir dir;
    dataDir = dir.str();
    test::WriteFile(dir / "VGAHEAD.CVD", std::string());
    EXPECT_EQ(DataFilePath("vgahead.", "cvd"), dir.str() + "/VGAHEAD.CVD");
    // No spelling of this file exists, so the result is the directory and the name joined as given
    // rather than an empty string.
    EXPECT_EQ(DataFilePath("vgadict.", "cvd"), dir.str() + "/vgadict.cvd");
}

TEST_F(Paths, ConfigFilePathUsesTheCurrentDirectoryWhenNoneIsKnown) {
    // The fixture leaves configDir empty, and the result then starts with "./" instead of a bare
    // "/", which would point at the root directory.
    EXPECT_EQ(ConfigFilePath(), "./tolvane.cfg");
    ResetPathState();
    launchOptions.configDir = "/home/player/.tolvane";
    EXPECT_EQ(ConfigFilePath(), "/home/player/.tolvane/tolvane.cfg");
}

TEST_F(Paths, FailOpenNamesThePathWhateverItsLength) {
    // With more than 1000 characters, the path would expose any fixed-size buffer that cut the
    // message short.
    const std::string path = "/data/" + std::string(1000, 'p') + "/vswap.hm6";
    EXPECT_EQ(test::FatalMessageOf([&] { FailOpen(path); }), "Can't open " + path + "!\n");
    // The "%s" must appear literally in the message: the path is text to print, never a format
    // string.
    EXPECT_EQ(test::FatalMessageOf([] { FailOpen("100%s.txt"); }), "Can't open 100%s.txt!\n");
}

TEST_F(Paths, TrailingSeparatorsAreRemovedButARootStays) {
    // Slashes and backslashes both count as separators, even mixed, so "a/\/" becomes "a". A path
    // made only of slashes shrinks to a single "/", because an empty result would no longer mean
    // the root. An empty input stays empty.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"/a/b///", "/a/b"}, {"/a/b", "/a/b"}, {"/", "/"},       {"///", "/"},
        {"C:\\x\\\\", "C:\\x"}, {"a/\\/", "a"}, {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(TrimTrailingSeparators(c.in), c.out) << c.in;
}

TEST_F(Paths, CompleteSetNeedsEveryFileButMapsMayBeTemporary) {
    test::TempDir dir;
    MakeDataSet(dir.path(), "hm6", "hm6");
    EXPECT_TRUE(HasCompleteDataSet(dir.str(), "hm6", "hm6"));
    EXPECT_FALSE(HasCompleteDataSet(dir.str(), "cvd", "cvd"));

    // The names are collected before any renaming, since changing a directory while iterating over
    // it leaves open which entries the iterator returns.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        names.push_back(entry.path().filename().string());
    // Guards the loop below: with fewer names it would pass without having tried every required
    // file.
    ASSERT_EQ(names.size(), 8u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // The "gone-" prefix makes a name that no respelling can match. Renaming it back at the
        // end of the pass means that exactly one file is missing each time.
        fs::rename(dir / name, dir / ("gone-" + name));
        EXPECT_FALSE(HasCompleteDataSet(dir.str(), "hm6", "hm6"));
        fs::rename(dir / ("gone-" + name), dir / name);
    }

    test::TempDir temp;
    // The map file is MAPTEMP.CVD here and there is no GAMEMAPS.CVD, so this set is complete only
    // if the temporary name is accepted, in upper case too.
    MakeDataSet(temp.path(), "cvd", "cvd", /*maptemp=*/true, Spelling::Upper);
    EXPECT_TRUE(HasCompleteDataSet(temp.str(), "cvd", "cvd"));
}

TEST_F(Paths, MissionSetsTakeMapsFromTheMissionAndTheRestFromTheBase) {
    test::TempDir dir;
    // Maps, page file and map header end in cv2, the other five files in cvd. Asking for cv2 alone
    // fails on the graphics and audio files, asking for cvd alone fails on the maps.
    MakeDataSet(dir.path(), "cv2", "cvd");
    EXPECT_TRUE(HasCompleteDataSet(dir.str(), "cv2", "cvd"));
    EXPECT_FALSE(HasCompleteDataSet(dir.str(), "cv2", "cv2"));
    EXPECT_FALSE(HasCompleteDataSet(dir.str(), "cvd", "cvd"));
}

TEST_F(Paths, IdentifyVariantByGraphicsSize) {
    // The variant numbers are indexes into gameVariants. Two different graphics sizes lead to
    // variant 0, so the relation between size and edition is not one to one.
    const struct {
        const char* ext;
        uintmax_t graphicsSize;
        int variant;
    } cases[] = {
        {"hm6", 275774, 0}, {"hm6", 276096, 0}, {"hm6", 334506, 1},
        {"hm6", 302374, 2}, {"hm1", 326568, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.graphicsSize);
        test::TempDir dir;
        // IdentifyVariant receives only the extension and looks for the files in the global
        // dataDir, so this must be set before the call.
        dataDir = dir.str();
        // A header whose length points at another edition: the size wins.
        Sized(dir / (std::string("VGAGRAPH.") + c.ext), c.graphicsSize);
        // By header length alone, 162 * 3 = 486 bytes would mean variant 1 and 159 * 3 = 477 bytes
        // variant 2 for hm6. The 302374 case gets the 486-byte header and must still come out as
        // 2.
        Sized(dir / (std::string("vgahead.") + c.ext), c.variant == 2 ? 162 * 3 : 159 * 3);
        EXPECT_EQ(IdentifyVariant(c.ext), c.variant);
    }
}

TEST_F(Paths, IdentifyVariantByHeaderLength) {
    // The header length divided by three gives the number of entries, and that number selects the
    // edition: for hm6, 150 gives 0, 162 gives 1 and 159 gives 2. With 159 * 3 + 2 = 479 bytes,
    // integer division still gives 159. For hm1, cvd and cvm the variant is the same at both
    // lengths listed.
    const struct {
        const char* ext;
        uintmax_t headerSize;  // 0: no header file
        int variant;
    } cases[] = {
        {"hm6", 150 * 3, 0},
        {"hm6", 162 * 3, 1},
        {"hm6", 159 * 3, 2},
        {"hm6", 159 * 3 + 2, 2},  // the length is truncated
        {"hm6", 160 * 3, 0},      // no match: the first edition of the set
        {"hm6", 0, 0},
        {"hm1", 157 * 3, 3},  // shareware: five offsets fewer
        {"hm1", 162 * 3, 3},
        {"cvd", 170 * 3, 4},
        {"cvd", 134 * 3, 4},  // the demo's length does not make a full set a demo
        {"cvm", 134 * 3, 5},
        {"cvm", 170 * 3, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.ext) + " " + std::to_string(c.headerSize));
        test::TempDir dir;
        dataDir = dir.str();
        // A graphics size that is a fingerprint of another data set only.
        const bool hm6 = std::string(c.ext) == "hm6";
        Sized(dir / (std::string("vgagraph.") + c.ext), hm6 ? 326568 : 334506);
        // Zero leaves the header out altogether instead of creating an empty one.
        if (c.headerSize) Sized(dir / (std::string("VGAHEAD.") + c.ext), c.headerSize);
        EXPECT_EQ(IdentifyVariant(c.ext), c.variant);
    }
}

TEST_F(Paths, IdentifyVariantWithoutFingerprint) {
    test::TempDir dir;
    dataDir = dir.str();
    // 1000 bytes match no known graphics size, so the header decides: 159 entries give variant 2.
    Sized(dir / "vgagraph.hm6", 1000);
    Sized(dir / "vgahead.hm6", 159 * 3);
    EXPECT_EQ(IdentifyVariant("hm6"), 2);
    // A missing graphics file is handled like an unknown size. The header, now 162 entries long,
    // still decides and gives variant 1.
    fs::remove(dir / "vgagraph.hm6");
    Sized(dir / "vgahead.hm6", 162 * 3);
    EXPECT_EQ(IdentifyVariant("hm6"), 1);
}

TEST_F(Paths, ResolveConfigDirCreatesOneLevelOnly) {
    test::TempDir dir;
    // Only the last component is missing, so ResolveConfigDir can create it.
    launchOptions.configDir = (dir / "settings").string();
    ResolveConfigDir();
    EXPECT_TRUE(fs::is_directory(dir / "settings"));
    ResolveConfigDir();  // already there: nothing to do
    EXPECT_EQ(launchOptions.configDir, (dir / "settings").string());

    const std::string deep = (dir / "missing" / "settings").string();
    launchOptions.configDir = deep;
    EXPECT_EQ(test::FatalMessageOf(ResolveConfigDir),
              "The configuration directory \"" + deep + "\" could not be created.");
    // The failed attempt must leave nothing behind, not even the missing parent.
    EXPECT_FALSE(fs::exists(dir / "missing"));

    // A plain file cannot hold the settings either.
    test::WriteFile(dir / "plain", std::string("x"));
    launchOptions.configDir = (dir / "plain").string();
    EXPECT_EQ(test::FatalMessageOf(ResolveConfigDir),
              "The configuration directory \"" + (dir / "plain").string() +
                  "\" could not be created.");
}

TEST_F(Paths, EmptyGivenConfigDirIsTheCurrentDirectory) {
    LaunchOptions parsed;
    std::vector<std::string> args = {"tolvane", "--configdir", ""};
    std::vector<char*> argv;
    // argv points into the strings in args, so args must stay alive and unchanged until
    // ParseOptions returns.
    for (std::string& a : args) argv.push_back(a.data());
    const OptionParse result = ParseOptions(static_cast<int>(argv.size()), argv.data(), parsed);
    EXPECT_FALSE(result.error) << result.messages;
    // The flag is what separates an empty directory given on purpose from no directory at all;
    // configDir is "" in both cases.
    EXPECT_TRUE(parsed.configDirGiven);
    EXPECT_EQ(parsed.configDir, "");

    launchOptions.configDir.clear();
    // Without this flag an empty configDir would let ResolveConfigDir pick the executable
    // directory, as the next test shows.
    launchOptions.configDirGiven = true;
    ResolveConfigDir();  // no executable or per-user directory is chosen
    EXPECT_EQ(launchOptions.configDir, "");
    EXPECT_EQ(ConfigFilePath(), "./tolvane.cfg");
}

TEST_F(Paths, ResolveConfigDirUsesAWritableExecutableDirectory) {
    // The outcome depends on the folder of the test binary being writable. If it is not,
    // ResolveConfigDir has to choose another directory and the test fails.
    const std::string exeDir = ExecutableDirOfThisTest();
    ResolveConfigDir();
    EXPECT_EQ(launchOptions.configDir, exeDir);
    // The file that probes whether the directory is writable must be gone again after the check.
    EXPECT_FALSE(fs::exists(fs::path(exeDir) / "tolvane.cfg.tmp"));
}

TEST_F(Paths, CollectDataDirsAddsTheCurrentAndTheExecutableDirectoryOnce) {
    // Starts from an empty list. The current directory comes first, so its files win over those
    // beside the program when both hold the same data set.
    CollectDataDirs();
    ASSERT_EQ(dataDirCandidates.size(), 2u);
    EXPECT_EQ(dataDirCandidates[0], ".");
    EXPECT_EQ(dataDirCandidates[1], ExecutableDirOfThisTest() + "/");
    // A second call finds the list filled and must not append the same two directories again.
    CollectDataDirs();
    EXPECT_EQ(dataDirCandidates.size(), 2u);

    ResetPathState();
    // A list that already has entries is kept exactly as it is, which is how the tests below
    // restrict the search to their own directories.
    dataDirCandidates = {"/somewhere"};
    CollectDataDirs();
    EXPECT_EQ(dataDirCandidates, std::vector<std::string>{"/somewhere"});
}

TEST_F(Paths, DiscoveryPrefersTheExtensionOrderThenTheDirectoryOrder) {
    test::TempDir root;
    launchOptions.configDir = (root / "cfg").string();
    MakeDataSet(root / "one", "cvd", "cvd");
    MakeDataSet(root / "two", "hm6", "hm6", false, Spelling::UpperStem);
    MakeDataSet(root / "three", "hm6", "hm6");
    // The extension is the outer loop of the search and the directory the inner one. "one" comes
    // first but holds only cvd, which ranks after hm6; "two" and "three" both hold hm6, and the
    // earlier of them wins.
    dataDirCandidates = {(root / "one").string(), (root / "two").string(),
                         (root / "three").string()};
    // The discovery report goes to stdout, so it is captured and compared whole, which also shows
    // that nothing else is printed.
    testing::internal::CaptureStdout();
    DiscoverDataFiles();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Data dir: " + (root / "two").string() +
                       " (hm6)\nGame layout: Harrowmark full v1.4, edition A\n");
    EXPECT_EQ(dataDir, (root / "two").string());
    EXPECT_EQ(fileExtension, "hm6");
    EXPECT_EQ(graphicsExtension, "hm6");
    EXPECT_EQ(audioExtension, "hm6");
    // The data files are empty, so neither a graphics size nor a header length matches and the
    // first hm6 edition is taken.
    EXPECT_EQ(CurrentVariantIndex(), 0);
    // DiscoverDataFiles settles the configuration directory as well, so the missing "cfg" folder
    // is created on the way.
    EXPECT_TRUE(fs::is_directory(root / "cfg"));
    EXPECT_EQ(saveGameFileName, "savegam?.hm6");
}

TEST_F(Paths, DiscoveryHonoursTheChosenGameAndMission) {
    test::TempDir root;
    launchOptions.configDir = root.str();
    MakeDataSet(root / "full", "hm6", "hm6");
    MakeDataSet(root / "full", "cvd", "cvd");
    MakeDataSet(root / "full", "hm1", "hm1");
    MakeDataSet(root / "full", "hm3", "hm3");
    // A header of 150 entries means variant 0 in an hm6 set. The hm3 case below still expects
    // variant 1, so the extension decides there.
    Sized(root / "full" / "vgahead.hm3", 150 * 3);  // the length of another edition
    MakeDataSet(root / "mission", "cv2", "cvd", /*maptemp=*/true);
    const std::vector<std::string> candidates = {(root / "full").string(),
                                                 (root / "mission").string()};
    // With mission 2, "full" is passed over although its cvd set is complete, because it has no
    // cv2 maps. The search goes on to "mission", where the maps end in cv2 and the graphics and
    // audio files in cvd.
    const struct {
        std::optional<std::string> game;
        int mission;
        std::string dir, fileExt, baseExt;
        int variant;
    } cases[] = {
        {std::nullopt, 0, "full", "hm6", "hm6", 0},
        {"hm1", 0, "full", "hm1", "hm1", 3},
        {"cvd", 0, "full", "cvd", "cvd", 4},
        {"hm3", 0, "full", "hm3", "hm3", 1},
        {"cvd", 2, "mission", "cv2", "cvd", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileExt);
        // Drops what the previous case discovered, so it has to come before the candidates are
        // set. The game and the mission are overwritten for each case.
        ResetPathState();
        dataDirCandidates = candidates;
        launchOptions.gameExtension = c.game;
        launchOptions.missionNumber = c.mission;
        testing::internal::CaptureStdout();
        DiscoverDataFiles();
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(dataDir, (root / c.dir).string());
        EXPECT_EQ(fileExtension, c.fileExt);
        EXPECT_EQ(graphicsExtension, c.baseExt);
        EXPECT_EQ(audioExtension, c.baseExt);
        EXPECT_EQ(CurrentVariantIndex(), c.variant);
        // The report names the base extension, so the mission case prints (cvd) even though its
        // maps are cv2 files.
        EXPECT_EQ(out, "Data dir: " + dataDir + " (" + c.baseExt + ")\nGame layout: " +
                           gameVariants[c.variant].displayName + "\n");
        // The demo name follows the map extension instead, which gives DEMO?.cv2 for the mission
        // case.
        EXPECT_EQ(demoFileName, "DEMO?." + c.fileExt);
    }
}

TEST_F(Paths, MissingDataListsTheSearchedLocations) {
    test::TempDir root;
    launchOptions.configDir = root.str();
    MakeDataSet(root / "a", "cv1", "cvd");  // a mission set, but mission 3 is asked for
    fs::create_directories(root / "b");
    dataDirCandidates = {(root / "a").string(), (root / "b").string()};
    launchOptions.missionNumber = 3;
    launchOptions.gameExtension = "cvd";
    // The message lists the candidates in search order, each on its own line and indented by two
    // spaces.
    const std::string locations =
        "\n  " + (root / "a").string() + "\n  " + (root / "b").string() + "\n";
    EXPECT_EQ(test::FatalMessageOf(DiscoverDataFiles),
              "No complete data files found for \"cvd\".\nSearched locations:" + locations);

    // Only the options are reset. The candidate list stays, so the same two locations are expected
    // again; with no game chosen, the message names both games instead of an extension.
    launchOptions = LaunchOptions{};
    launchOptions.configDir = root.str();
    EXPECT_EQ(test::FatalMessageOf(DiscoverDataFiles),
              "No complete Harrowmark 3-D or Cindervault data files found.\n"
              "Searched locations:" +
                  locations);
}

// The program as a user starts it: the current directory and the program's
// own directory are searched, in that order within each data set.
TEST(PathsProcess, SearchOrderAcrossTheCurrentAndTheProgramDirectory) {
    // The rank of the extension counts before the directory. An hm6 set beside the program beats
    // cvd in the current directory, and hm3 beats hm1. Only when both places hold the same
    // extension, as with cvm, does the order of the directories decide, and the current directory
    // wins.
    const struct {
        const char* inProgramDir;
        const char* inCurrentDir;
        bool programDirWins;
        const char* ext;
    } cases[] = {
        {"hm6", "cvd", true, "hm6"},
        {"cvd", "hm6", false, "hm6"},
        {"cvm", "cvm", false, "cvm"},
        {"hm1", "hm3", false, "hm3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.inProgramDir) + " beside the program, " + c.inCurrentDir +
                     " in the current directory");
        test::TempDir root;
        fs::path program = CopyProgram(root / "bin");
        MakeDataSet(root / "bin", c.inProgramDir, c.inProgramDir);
        MakeDataSet(root / "cwd", c.inCurrentDir, c.inCurrentDir);
        auto r = test::RunProcess(program.string(),
                                  With({"--configdir", (root / "cfg").string()},
                                       stopAfterDiscovery),
                                  (root / "cwd").string(), {}, "", 20);
        // The program reports the current directory as "." and its own directory as an absolute
        // path with a trailing separator.
        const std::string dir = c.programDirWins ? BaseDirOf(program) : ".";
        EXPECT_NE(r.out.find("Data dir: " + dir + " (" + c.ext + ")\n"), std::string::npos)
            << r.out;
    }
}

TEST(PathsProcess, EmptyFilesOfEachEditionGetAsFarAsTheLayout) {
    // The files are empty, so the layout follows from the extension alone. The spellings vary
    // between the editions to show that the real program finds each of them too.
    const struct {
        const char* ext;
        Spelling spelling;
        const char* layout;
    } cases[] = {
        {"hm6", Spelling::Upper, "Harrowmark full v1.4, edition A"},
        {"cvd", Spelling::UpperStem, "Cindervault full and mission disks"},
        {"hm3", Spelling::Lower, "Harrowmark full v1.4, edition B"},
        {"hm1", Spelling::Upper, "Harrowmark shareware v1.4"},
        {"cvm", Spelling::Lower, "Cindervault demo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ext);
        test::TempDir root;
        MakeDataSet(root / "cwd", c.ext, c.ext, false, c.spelling);
        auto r = test::RunProcess(test::TolvaneBinary(),
                                  With({"--configdir", (root / "cfg").string()},
                                       stopAfterDiscovery),
                                  (root / "cwd").string(), {}, "", 20);
        const std::string expected = std::string("Tolvane 2026.11.21\nData dir: . (") + c.ext +
                                     ")\nGame layout: " + c.layout + "\n";
        // Only the beginning is compared, because start-up goes on until the joystick check. If
        // the output is shorter, substr returns what there is and the comparison fails with a
        // readable difference.
        EXPECT_EQ(r.out.substr(0, expected.size()), expected);
    }
}

TEST(PathsProcess, ExecutableNameHintYieldsToTheGameOption) {
    test::TempDir root;
    MakeDataSet(root / "cwd", "hm6", "hm6");
    MakeDataSet(root / "cwd", "cvd", "cvd");
    const std::vector<std::string> base =
        With({"--configdir", (root / "cfg").string()}, stopAfterDiscovery);
    const std::string cwd = (root / "cwd").string();

    // Through a link named after an edition, as a user would install it.
    fs::create_directories(root / "links");
    fs::create_symlink(test::TolvaneBinary(), root / "links" / "game-cvd");
    // The characters after the dash in the name of the link, "cvd", select the data set. Without
    // that hint hm6 would win, since it ranks first and is present as well.
    auto r = test::RunProcess((root / "links" / "game-cvd").string(), base, cwd, {}, "", 20);
    EXPECT_NE(r.out.find("Data dir: . (cvd)\n"), std::string::npos) << r.out;

    // The name passed here, "game-cvd", hints at cvd, but an explicit --game takes precedence.
    r = test::RunProcess(test::TolvaneBinary(), With(base, {"--game", "hm6"}), cwd, {},
                         "game-cvd", 20);
    EXPECT_NE(r.out.find("Data dir: . (hm6)\n"), std::string::npos) << r.out;

    // Three characters after the last dash count; no such set is here.
    r = test::RunProcess(test::TolvaneBinary(), base, cwd, {}, "/opt/x-y/tolvane-hm1x", 20);
    // Of "tolvane-hm1x" only "hm1" is used, and the dash in the directory "x-y" plays no part. A
    // hint whose set is missing ends the program; it does not fall back to the hm6 set that is
    // there.
    EXPECT_EQ(r.status, 1);
    // rfind with position 0 tests for a prefix, as the list of searched locations follows the
    // first line.
    EXPECT_EQ(r.err.rfind("No complete data files found for \"hm1\".\n", 0), 0u) << r.err;

    // No dash, no hint: the first set in the search order.
    r = test::RunProcess(test::TolvaneBinary(), base, cwd, {}, "tolvanecvd", 20);
    EXPECT_NE(r.out.find("Data dir: . (hm6)\n"), std::string::npos) << r.out;
}

TEST(PathsProcess, UnknownGameNameIsNamedInTheMessage) {
    test::TempDir root;
    MakeDataSet(root / "cwd", "hm6", "hm6");
    // The name hm7 is not rejected while the options are parsed. It reaches the data search and
    // fails there like a known set that is absent, although a complete hm6 set lies in the current
    // directory.
    auto r = test::RunProcess(test::TolvaneBinary(),
                              {"--configdir", (root / "cfg").string(), "--game", "hm7"},
                              (root / "cwd").string(), {}, "", 20);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "No complete data files found for \"hm7\".\nSearched locations:\n  .\n  " +
                         BaseDirOf(test::TolvaneBinary()) + "\n");
    EXPECT_EQ(r.out, "Tolvane 2026.11.21\n");
}

TEST(PathsProcess, UncreatableConfigDirectoryEndsTheProgram) {
    test::TempDir root;
    // The parent "no" does not exist, and only one level is ever created.
    const std::string dir = (root / "no" / "such").string();
    auto r = test::RunProcess(test::TolvaneBinary(), {"--configdir", dir}, root.str(), {}, "", 20);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "The configuration directory \"" + dir + "\" could not be created.\n");
}

// Where the settings go when the command line does not say. A directory
// named like the probe file keeps the program's directory from being
// writable, even for a user who may write everywhere.
TEST(PathsProcess, ConfigDirectoryFallsBackFromProgramDirToUserDir) {
    // The rows walk through the order of choice: a writable program directory, the user directory
    // if that one is blocked, a directory given on the command line before either, and the current
    // directory when nothing else is known.
    const struct {
        bool programDirWritable;
        bool configDirGiven;
        bool homeKnown;
        bool userDirCreated;
    } cases[] = {
        {true, false, true, false},
        {false, false, true, true},
        {false, true, true, false},
        {false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.programDirWritable) + std::to_string(c.configDirGiven) +
                     std::to_string(c.homeKnown));
        test::TempDir root;
        fs::path program = CopyProgram(root / "bin");
        if (!c.programDirWritable) fs::create_directory(root / "bin" / "tolvane.cfg.tmp");
        fs::create_directories(root / "cwd");
        // Both variables point into the temporary directory, so the run cannot touch the real home
        // of whoever starts the tests.
        std::map<std::string, std::string> env = {{"XDG_DATA_HOME", (root / "xdg").string()},
                                                  {"HOME", (root / "home").string()}};
        if (!c.homeKnown) env = {{"XDG_DATA_HOME", ""}, {"HOME", ""}};
        std::vector<std::string> args;
        if (c.configDirGiven) args = {"--configdir", (root / "cfg").string()};
        auto r = test::RunProcess(program.string(), args, (root / "cwd").string(), env, "", 20);
        // The configuration directory is settled before the data search fails, so its effects can
        // be checked although the run ends with an error.
        EXPECT_EQ(r.status, 1);  // no data anywhere
        EXPECT_NE(r.err.find("No complete Harrowmark 3-D or Cindervault data files found."),
                  std::string::npos)
            << r.err;
        // The first row also has a known user directory, but it must not be created while the
        // program directory can be used.
        EXPECT_EQ(fs::is_directory(root / "xdg" / "tolvane"), c.userDirCreated);
        EXPECT_EQ(fs::exists(root / "cfg"), c.configDirGiven);
        // In the other rows the name belongs to the directory the test itself put there, so only
        // this row can show that the probe file was removed.
        if (c.programDirWritable) {
            EXPECT_FALSE(fs::exists(root / "bin" / "tolvane.cfg.tmp"));
        }
        // The notice is tied to homeKnown alone. That holds because the only row without a home
        // also has a blocked program directory and no --configdir; a new row that breaks this
        // pattern needs its own expected value.
        EXPECT_EQ(r.out.find("The config directory is not known, using the current "
                             "directory.\n") != std::string::npos,
                  !c.homeKnown);
    }
}

TEST(PathsProcess, OverlongProgramDirectoryIsRefusedAsConfigDirectory) {
    test::TempDir root;
    // Split into two components because common Linux file systems limit a single name to 255
    // bytes. Together they give 200 + 1 + 100 = 301 characters before the temporary root is added.
    fs::path deep = root.path() / std::string(200, 'a') / std::string(100, 'b');
    fs::path program = CopyProgram(deep);
    const std::string dir = BaseDirOf(program);
    // Makes sure the path really is over the limit being tested. The trailing separator is left
    // out, as it is in the message.
    ASSERT_GE(dir.size() - 1, 256u);
    // No --configdir is given, so the writable program directory is chosen. Its length then ends
    // the program instead of sending it on to the user directory.
    auto r = test::RunProcess(program.string(), {}, root.str(), {}, "", 20);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "The path of the config directory \"" + dir.substr(0, dir.size() - 1) +
                         "\" is too long.\n");
}
