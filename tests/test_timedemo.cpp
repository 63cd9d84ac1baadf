// The headless benchmark: the program plays every built-in demo of the free
// data set and prints the hash of each demo's final game state, which must
// not depend on the run, on the number of loops or on the build.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "actors/actors.h"
#include "freedata/assemble.h"
#include "freedata/layouts.h"
#include "hm_game/hm_game.h"
#include "support/test_support.h"

namespace {

struct DemoLine {
    int demo;
    long frames;
    std::string hash;
};

std::vector<DemoLine> DemoLines(const std::string& out) {
    std::vector<DemoLine> lines;
    const std::regex line(R"(timedemo (\d+): (\d+) frames [0-9.]+ s [0-9.]+ fps outcome \d+ state ([0-9a-f]{16}))");
    for (std::sregex_iterator it(out.begin(), out.end(), line), end; it != end; ++it)
        lines.push_back({std::stoi((*it)[1]), std::stol((*it)[2]), (*it)[3]});
    return lines;
}

TEST(TimeDemo, SameStateOnEveryRunAndLoop) {
    const std::optional<LayoutInfo> layout = FindLayout("hm6");
    ASSERT_TRUE(layout);
    test::TempDir data;
    ASSERT_EQ(WriteDataSet(*layout, data.str()), "");
    test::TempDir config;
    // Under the sanitizer the runs are checked for leaks as well.
    const std::map<std::string, std::string> env = {};

    const auto once = test::RunProcess(test::TolvaneBinary(),
                                       {"--timedemo", "--configdir", config.str()}, data.str(),
                                       env, "", 900);
    ASSERT_EQ(once.status, 0) << once.out << once.err;
    const std::vector<DemoLine> first = DemoLines(once.out);
    ASSERT_EQ(first.size(), 4u) << once.out;
    for (int d = 0; d < 4; ++d) {
        EXPECT_EQ(first[d].demo, d);
        EXPECT_GT(first[d].frames, 0);
    }
    EXPECT_NE(once.out.find("startup ready"), std::string::npos) << once.out;
    EXPECT_NE(once.out.find("timedemo resident:"), std::string::npos) << once.out;
    // The settings file is not written by a benchmark.
    EXPECT_FALSE(std::filesystem::exists(config / "tolvane.cfg"));

    const auto twice = test::RunProcess(test::TolvaneBinary(),
                                        {"--timedemoloops", "2", "--configdir", config.str()},
                                        data.str(), env, "", 900);
    ASSERT_EQ(twice.status, 0) << twice.out << twice.err;
    const std::vector<DemoLine> again = DemoLines(twice.out);
    ASSERT_EQ(again.size(), 8u) << twice.out;
    for (size_t i = 0; i < again.size(); ++i) {
        EXPECT_EQ(again[i].hash, first[i % 4].hash) << i;
        EXPECT_EQ(again[i].frames, first[i % 4].frames) << i;
    }
}

// The hash follows the game's fields and ignores what the renderer keeps
// per frame.
TEST(TimeDemo, HashFollowsTheGameNotTheRenderer) {
    ResetActorList();
    const uint64_t start = Game_StateHash();
    EXPECT_EQ(Game_StateHash(), start);
    playerActor->screenX = 123;
    playerActor->viewDepth = 0x12345;
    EXPECT_EQ(Game_StateHash(), start);
    playerActor->posX += 1;
    const uint64_t moved = Game_StateHash();
    EXPECT_NE(moved, start);
    gameProgress.score += 100;
    EXPECT_NE(Game_StateHash(), moved);
    gameProgress.score -= 100;
    playerActor->posX -= 1;
    EXPECT_EQ(Game_StateHash(), start);
}

}  // namespace
