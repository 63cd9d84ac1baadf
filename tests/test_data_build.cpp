// tolvane-data build: export then build gives the same files for every
// layout; edits made through the exported files show in the game; wrong
// inputs are named with their file and leave nothing behind; the readers
// convert what image and audio editors save.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "actors/actors.h"
#include "data/decode.h"
#include "data/outputs.h"
#include "data/readers.h"
#include "freedata/assemble.h"
#include "freedata/layouts.h"
#include "frame_fixture.h"
#include "hm_game/hm_game.h"
#include "imagefile/png_writer.h"
#include "support/test_support.h"
#include "zu_ca/ca_maps.h"

namespace {

namespace fs = std::filesystem;

std::string Tool() { return test::ToolBinary("data"); }

// Maps each file name to its bytes. Only regular files directly in `dir` are taken, so anything in
// a subfolder goes unseen. Two results can be compared with == to check names and contents at
// once.
std::map<std::string, std::vector<uint8_t>> FilesOf(const fs::path& dir) {
    std::map<std::string, std::vector<uint8_t>> files;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.is_regular_file()) files[entry.path().filename().string()] = test::ReadFile(entry.path());
    return files;
}

// ASSERT_EQ needs a void function and returns only from this helper. After a failed export the
// calling test carries on, and its later steps may fail as well.
void Export(const fs::path& set, const fs::path& out) {
    const auto r = test::RunProcess(Tool(), {"export", set.string(), out.string()}, "", {}, "", 600);
    ASSERT_EQ(r.status, 0) << r.err;
}

// Hands the result back without checking it, because some callers need status 0 and the
// wrong-input cases need status 1.
test::ProcessResult Build(const std::vector<std::string>& args) {
    std::vector<std::string> all = {"build"};
    all.insert(all.end(), args.begin(), args.end());
    return test::RunProcess(Tool(), all, "", {}, "", 600);
}

// Both ways of building (keeping the base's bytes for what did not change,
// and encoding every item from the files) give the generator's own files.
class DataBuildRoundTrip : public ::testing::TestWithParam<std::string> {};

// Generates a set, exports it once, then builds twice from that one export: without an option into
// `kept`, with --encode-all into `encoded`. Each result is compared byte for byte with the
// generated set.
TEST_P(DataBuildRoundTrip, ExportThenBuildGivesTheSameFiles) {
    {
        const LayoutInfo layout = *FindLayout(GetParam());
        test::TempDir set, exported, work;
        ASSERT_EQ(WriteDataSet(layout, set.str()), "");
        Export(set.path(), exported.path());
        const auto original = FilesOf(set.path());
        for (const std::vector<std::string>& extra :
             {std::vector<std::string>{}, std::vector<std::string>{"--encode-all"}}) {
            // Both outputs go inside `work`, which holds nothing else, so the listing at the end
            // shows whatever a build left next to them.
            const fs::path out = work / (extra.empty() ? "kept" : "encoded");
            std::vector<std::string> args = {exported.str(), out.string()};
            args.insert(args.end(), extra.begin(), extra.end());
            const auto r = Build(args);
            ASSERT_EQ(r.status, 0) << r.err;
            const auto rebuilt = FilesOf(out);
            // Equal counts here, together with finding each original name below, rule out both a
            // missing file and an extra one.
            ASSERT_EQ(rebuilt.size(), original.size());
            for (const auto& [name, bytes] : original) {
                ASSERT_TRUE(rebuilt.count(name)) << name;
                // Comparing inside EXPECT_TRUE reports a mismatch by file name without printing
                // the contents, and the loop goes on to the remaining files.
                EXPECT_TRUE(rebuilt.at(name) == bytes) << name << (extra.empty() ? "" : " (--encode-all)");
            }
        }
        // Nothing is left beside the output.
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(work.path())) left.push_back(entry.path().filename());
        // A directory iterator gives entries in no specified order, so the names are sorted before
        // they are compared with a fixed list.
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, (std::vector<std::string>{"encoded", "kept"}));
    }
}

std::vector<std::string> LayoutNamesList() {
    std::vector<std::string> names;
    for (const LayoutInfo& l : AllLayouts()) names.push_back(l.name);
    return names;
}
// The layout name becomes the end of the test's name. gtest requires such names to be unique and
// made of letters, digits and underscores, which binds any layout added later.
INSTANTIATE_TEST_SUITE_P(EveryLayout, DataBuildRoundTrip, ::testing::ValuesIn(LayoutNamesList()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// ---- edits seen in the game ------------------------------------------------

std::string ReadText(const fs::path& path) {
    // A file that cannot be opened gives an empty string here, not a test failure.
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The 64 rows of a plane of an exported map, to edit and write back.
struct MapRows {
    // `before` stops just ahead of the plane's opening bracket and `after` starts just past its
    // closing one. Join has to write both brackets itself.
    std::string before, after;  // the text around the plane
    // Indexed rows[y][x], the row first.
    std::vector<std::vector<int>> rows;
};
// Finds the plane by searching the text, not by parsing JSON. The key must be present and followed
// by exactly `": [`, and the plane must hold 64 rows of plain integers.
MapRows Plane(const std::string& json, const std::string& key) {
    MapRows m;
    const size_t start = json.find("\"" + key + "\": [");
    const size_t open = json.find('[', start);
    size_t at = open + 1;
    for (int y = 0; y < 64; ++y) {
        // Each search starts where the previous row ended. The cells are bare numbers, so the
        // first closing bracket after a row opens is the end of that row.
        const size_t rowOpen = json.find('[', at), rowClose = json.find(']', rowOpen);
        std::vector<int> row;
        std::stringstream cells(json.substr(rowOpen + 1, rowClose - rowOpen - 1));
        // std::stoi skips leading white space, so spaces or line breaks between the cells do no
        // harm.
        for (std::string cell; std::getline(cells, cell, ',');) row.push_back(std::stoi(cell));
        m.rows.push_back(row);
        at = rowClose + 1;
    }
    // With 64 rows consumed, the next closing bracket belongs to the plane itself.
    const size_t close = json.find(']', at);
    m.before = json.substr(0, open);
    m.after = json.substr(close + 1);
    return m;
}
// The reverse of Plane: the numbers and the surrounding text come back, though white space inside
// the plane may differ from what was read.
std::string Join(const MapRows& m) {
    std::string out = m.before + "[\n";
    for (size_t y = 0; y < m.rows.size(); ++y) {
        out += "    [";
        for (size_t x = 0; x < m.rows[y].size(); ++x) out += (x ? "," : "") + std::to_string(m.rows[y][x]);
        // JSON allows no comma after the last element, so the last row ends without one.
        out += y + 1 < m.rows.size() ? "],\n" : "]\n";
    }
    return out + "  ]" + m.after;
}
// The map without its listing of things, which would no longer agree.
std::string WithoutThings(const std::string& json) {
    // Everything from the comma before "things" to the end is dropped and the outer object closed
    // by hand, so any key placed after the listing would be lost too. Text without a listing comes
    // back unchanged.
    const size_t at = json.find(",\n  \"things\"");
    return at == std::string::npos ? json : json.substr(0, at) + "\n}\n";
}

class DataBuildInGame : public frame_test::FrameTest {
protected:
    // The test opens maps from its own rebuilt set, so they are closed here before the base
    // fixture undoes the rest.
    void TearDown() override {
        CA_CloseMaps();
        FrameTest::TearDown();
    }
};

// A wall repainted in an image editor and an enemy moved in the map's
// JSON: the rebuilt set draws the wall in the new colour in front of the
// player, and the level has the enemy on its new tile.
TEST_F(DataBuildInGame, RepaintedWallAndMovedEnemyShowInTheGame) {
    test::TempDir set, exported, work;
    ASSERT_EQ(WriteDataSet(*FindLayout("hm6"), set.str()), "");
    Export(set.path(), exported.path());

    const fs::path mapPath = exported / "maps/map-00.json";
    const std::string json = ReadText(mapPath);
    MapRows walls = Plane(json, "walls");
    MapRows objects = Plane(json, "objects");
    // The wall the player looks at from the start.
    int sx = -1, sy = -1, facing = 0;
    // Object codes 19 to 22 mark the player start, and the code less 19 is the direction faced.
    // With several starts the last one in row order would win.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (objects.rows[y][x] >= 19 && objects.rows[y][x] <= 22) sx = x, sy = y, facing = objects.rows[y][x] - 19;
    ASSERT_GE(sx, 0);
    // Steps for directions 0 to 3: up, right, down, left, with y growing downwards. Code 20, for
    // example, gives facing 1 and the step (1, 0). The enemy search below uses the same table for
    // neighbouring tiles.
    const int dx[] = {0, 1, 0, -1}, dy[] = {-1, 0, 1, 0};
    int wx = sx, wy = sy;
    // Steps before testing, so the start tile itself is not examined, and stops at the first code
    // below 106. The loop has no bounds test: it relies on the map having such a code ahead of the
    // start.
    do wx += dx[facing], wy += dy[facing];
    while (walls.rows[wy][wx] >= 106);
    const int code = walls.rows[wy][wx];
    // The page numbers below are computed from code - 1, so a code of 0 would give negative ones.
    ASSERT_GT(code, 0);
    ASSERT_LT(code, 90) << "a door in front of the start";

    // Repaint both faces of that wall in one palette colour.
    constexpr uint8_t paint = 41;
    uint8_t rgb[3];
    data::PaletteRgb(paint, rgb);
    std::vector<uint8_t> solid(64 * 64 * 3);
    // The colour comes from the palette itself, so the build can match it to an entry exactly. The
    // index modulo 3 repeats red, green and blue over all 4096 pixels.
    for (size_t i = 0; i < solid.size(); ++i) solid[i] = rgb[i % 3];
    // Wall code n uses pages 2(n - 1) and 2(n - 1) + 1; code 5, for example, uses 8 and 9.
    // Painting both makes the result independent of the side the player sees.
    for (int page : {(code - 1) * 2, (code - 1) * 2 + 1}) {
        char name[32];
        std::snprintf(name, sizeof name, "walls/wall-%03d.png", page);
        ASSERT_TRUE(WritePng((exported / name).string(), 64, 64, solid.data()));
    }

    // Move the first standing rifleman to a free floor tile beside it.
    int ex = -1, ey = -1, nx = -1, ny = -1;
    // Keeping x and y within 1 to 62 leaves room for a neighbour on each side. The test on `ex` in
    // both loops ends the search at the first enemy that has a free tile beside it.
    for (int y = 1; y < 63 && ex < 0; ++y)
        for (int x = 1; x < 63 && ex < 0; ++x) {
            if (objects.rows[y][x] < 108 || objects.rows[y][x] > 111) continue;
            for (int d = 0; d < 4; ++d) {
                const int tx = x + dx[d], ty = y + dy[d];
                // Free means a floor code in the walls plane and nothing in the objects plane, so
                // the move overwrites no other object.
                if (walls.rows[ty][tx] >= 107 && objects.rows[ty][tx] == 0) {
                    ex = x, ey = y, nx = tx, ny = ty;
                    break;
                }
            }
        }
    ASSERT_GE(ex, 0) << "no rifleman with room beside him on map 0";
    objects.rows[ny][nx] = objects.rows[ey][ex];
    objects.rows[ey][ex] = 0;
    // The surrounding text must come from the copy without the listing, so the plane is located
    // again there and only its rows are replaced by the edited ones. `objects` still carries the
    // old listing in its `after`.
    std::string edited = WithoutThings(json);
    MapRows editedObjects = Plane(edited, "objects");
    editedObjects.rows = objects.rows;
    test::WriteFile(mapPath, Join(editedObjects));

    const fs::path out = work / "mod";
    const auto r = Build({exported.str(), out.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("maps/map-00.json"), std::string::npos) << r.out;

    // Play it: map 0 on the hardest difficulty, from the player start.
    PM_ReleasePageFile();
    // The directory and extension must be set before the page file and maps are opened, since the
    // readers find their files through them.
    dataDir = out.string();
    fileExtension = "hm6";
    PM_LoadPageFile();
    CA_OpenMaps();
    gameProgress.difficulty = 3;
    gameProgress.episode = 0;
    gameProgress.levelIndex = 0;
    Level_Build();
    // The start was not moved, so the player must stand where the exported map had it. The check
    // of the painted wall at the end depends on this.
    ASSERT_EQ(playerActor->cellX, sx);
    ASSERT_EQ(playerActor->cellY, sy);

    bool atNew = false, atOld = false;
    // The walk begins after the player's own actor, so the player is not counted. No game step has
    // run since Level_Build, so the enemies are still on the tiles where the map put them.
    for (ActorObj* a = playerActor->nextActor; a; a = a->nextActor) {
        atNew |= a->cellX == nx && a->cellY == ny;
        atOld |= a->cellX == ex && a->cellY == ey;
    }
    EXPECT_TRUE(atNew) << "no actor at (" << nx << ", " << ny << ")";
    EXPECT_FALSE(atOld) << "an actor still at (" << ex << ", " << ey << ")";

    DrawWorld();
    uint8_t seen[3];
    // The pixel is an index into the palette, and two entries can share one colour, so colours are
    // compared and not indices. The middle of the view looks straight at the repainted wall. The
    // frame is dumped only on failure, because gtest evaluates the streamed text only then.
    data::PaletteRgb(ViewPixel(viewColumns / 2, viewRows / 2), seen);
    EXPECT_EQ(std::vector<uint8_t>(seen, seen + 3), std::vector<uint8_t>(rgb, rgb + 3))
        << "frame: " << test::DumpFrame("data_build_wall");
}

// ---- wrong inputs -----------------------------------------------------------

void EditJson(const fs::path& path, const std::function<void(MapRows&, MapRows&)>& edit) {
    // The listing goes first, so that a case fails for its own edit and not because the planes and
    // the listing disagree.
    const std::string json = WithoutThings(ReadText(path));
    MapRows walls = Plane(json, "walls"), objects = Plane(json, "objects");
    edit(walls, objects);
    std::string text = Join(walls);
    // The objects plane has to be found again in the text that holds the new walls. Joining the
    // earlier `objects` would bring back the old walls, which are part of its `before`.
    MapRows o = Plane(text, "objects");
    o.rows = objects.rows;
    test::WriteFile(path, Join(o));
}

// The first start in row order as {x, y}, or {-1, -1} when there is none. Callers that index with
// the result need a map that has a start.
std::pair<int, int> StartOf(const MapRows& objects) {
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (objects.rows[y][x] >= 19 && objects.rows[y][x] <= 22) return {x, y};
    return {-1, -1};
}

// Each case spoils one exported file; build names the file and what is
// wrong, and leaves the data set already in OUT_DIR as it was.
TEST(DataBuild, WrongInputsAreNamedAndNothingIsWritten) {
    test::TempDir set, clean;
    ASSERT_EQ(WriteDataSet(*FindLayout("hm6"), set.str()), "");
    Export(set.path(), clean.path());

    struct Case {
        const char* name;
        // Receives the root of a fresh copy of the export and may change anything in it.
        std::function<void(const fs::path&)> spoil;
        const char* file;
        const char* message;
    };
    // A width of 63 serves two cases: it is not the 64 a wall needs, and it leaves 3 when divided
    // by 4, which a picture's width may not. The lambdas hold this buffer by reference.
    std::vector<uint8_t> grey(63 * 64 * 3, 128);
    const Case cases[] = {
        {"wall of the wrong size",
         [&](const fs::path& d) { WritePng((d / "walls/wall-002.png").string(), 63, 64, grey.data()); },
         "walls/wall-002.png", "is 63x64; it must be 64x64"},
        {"wall that is no PNG", [](const fs::path& d) { test::WriteFile(d / "walls/wall-003.png", std::string("GIF89a")); },
         "walls/wall-003.png", "is not a PNG file"},
        {"sprite past the page file",
         [](const fs::path& d) { fs::copy_file(d / "sprites/sprite-000.png", d / "sprites/sprite-999.png"); },
         "sprites/sprite-999.png", "there is no sprite page 999"},
        {"picture whose width is no multiple of 4",
         [&](const fs::path& d) { WritePng((d / "pictures/picture-004.png").string(), 63, 64, grey.data()); },
         "pictures/picture-004.png", "its width a multiple of 4"},
        {"unknown tile code",
         [](const fs::path& d) { EditJson(d / "maps/map-00.json", [](MapRows& w, MapRows&) { w.rows[30][30] = 500; }); },
         "maps/map-00.json", "invalid plane-0 code 500 at"},
        {"no player start",
         [](const fs::path& d) {
             EditJson(d / "maps/map-01.json", [](MapRows&, MapRows& o) {
                 const auto [x, y] = StartOf(o);
                 o.rows[y][x] = 0;
             });
         },
         "maps/map-01.json", "has no player start"},
        {"a map the player cannot finish",
         [](const fs::path& d) {
             // A new room of floor, shut in by walls, with the start in it.
             EditJson(d / "maps/map-02.json", [](MapRows& w, MapRows& o) {
                 // The old start is removed and a new one placed in the closed room, so the map
                 // still has exactly one. Otherwise the build could refuse it for its starts and
                 // not for being impossible to finish.
                 const auto [x, y] = StartOf(o);
                 o.rows[y][x] = 0;
                 // Staying within 1 to 62 keeps the ring of eight neighbours inside the map.
                 for (int ty = 1; ty < 63; ++ty)
                     for (int tx = 1; tx < 63; ++tx)
                         if (w.rows[ty][tx] >= 107 && o.rows[ty][tx] == 0) {
                             // All eight neighbours become wall, corners included, and lose their
                             // objects, so that nothing is left standing inside a wall.
                             for (int ny = ty - 1; ny <= ty + 1; ++ny)
                                 for (int nx = tx - 1; nx <= tx + 1; ++nx)
                                     if (nx != tx || ny != ty) w.rows[ny][nx] = 1, o.rows[ny][nx] = 0;
                             o.rows[ty][tx] = 19;
                             return;
                         }
             });
         },
         "maps/map-02.json", "cannot be finished on difficulty"},
        {"map JSON cut short",
         [](const fs::path& d) {
             std::string text = ReadText(d / "maps/map-03.json");
             test::WriteFile(d / "maps/map-03.json", text.substr(0, text.size() / 2));
         },
         "maps/map-03.json", "line "},
        {"objects plane edited in the listing only",
         [](const fs::path& d) {
             std::string text = ReadText(d / "maps/map-04.json");
             // Searching from "things" onwards skips the planes, so only the first listed object
             // changes and the listing contradicts the plane.
             const size_t at = text.find("\"code\": ", text.find("\"things\""));
             text.replace(at, 8, "\"code\": 9");  // 108 becomes 9108 and so on
             test::WriteFile(d / "maps/map-04.json", text);
         },
         "maps/map-04.json", "edit the plane"},
        {"sound that is no WAV", [](const fs::path& d) { test::WriteFile(d / "sounds/digi-000.wav", std::string("RIFF....AVI ")); },
         "sounds/digi-000.wav", "is not a WAV file"},
        {"sound of 12-bit samples",
         [](const fs::path& d) {
             std::vector<uint8_t> wav = test::ReadFile(d / "sounds/digi-001.wav");
             // In a WAV file with the plain 44-byte header, bytes 34 and 35 hold the bits per
             // sample, low byte first.
             wav[34] = 12;
             test::WriteFile(d / "sounds/digi-001.wav", wav);
         },
         "sounds/digi-001.wav", "12-bit samples"},
        {"song cut inside a record",
         [](const fs::path& d) {
             std::vector<uint8_t> reg = test::ReadFile(d / "songs/song-00.reg");
             // One byte less leaves the last 4-byte record with only 3.
             reg.resize(reg.size() - 1);
             test::WriteFile(d / "songs/song-00.reg", reg);
         },
         "songs/song-00.reg", "4-byte records"},
        {"effect claiming more notes than it holds",
         [](const fs::path& d) {
             std::vector<uint8_t> bin = test::ReadFile(d / "sounds/adlib-000.bin");
             // Only the header changes. The file keeps its length, so the claim no longer fits the
             // notes present.
             bin[3] = 0x7F;
             test::WriteFile(d / "sounds/adlib-000.bin", bin);
         },
         "sounds/adlib-000.bin", "claims"},
        {"text page without its page mark",
         [](const fs::path& d) { test::WriteFile(d / "texts/text-197.txt", std::string("Hello\n")); },
         "texts/text-197.txt", "page mark (^P)"},
        {"font widths missing",
         [](const fs::path& d) { test::WriteFile(d / "fonts/font-001.json", std::string("{\"height\": 10}")); },
         "fonts/font-001.json", "\"widths\""},
        {"unknown layout named by the folder",
         [](const fs::path& d) { test::WriteFile(d / "edition.json", std::string("{\"layout\": \"hm9\"}")); },
         "edition.json", "needs \"layout\""},
    };

    // A good set is built first, so each refused build has something in OUT_DIR that it could have
    // harmed.
    test::TempDir work;
    const fs::path out = work / "out";
    ASSERT_EQ(Build({clean.str(), out.string()}).status, 0);
    const auto before = FilesOf(out);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case spoils its own copy of the export, so faults do not pile up and the message
        // can only come from this case.
        test::TempDir in;
        fs::copy(clean.path(), in.path(), fs::copy_options::recursive);
        c.spoil(in.path());
        const auto r = Build({in.str(), out.string()});
        // Status 1 is the tool's own refusal; a crash would give a different status and fail here.
        EXPECT_EQ(r.status, 1) << r.out << r.err;
        EXPECT_NE(r.err.find(std::string(c.file) + ": "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("nothing written"), std::string::npos) << r.err;
        EXPECT_TRUE(FilesOf(out) == before);
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(work.path())) left.push_back(entry.path().filename());
        // `out` must be the only entry, so a refused build may leave no partial output next to it.
        // This holds only while `mine` has not been created, which happens after the loop.
        EXPECT_EQ(left, std::vector<std::string>{"out"});
    }

    // An output directory that holds something else is not replaced.
    fs::create_directories(work / "mine");
    test::WriteFile(work / "mine/notes.txt", std::string("mine"));
    const auto r = Build({clean.str(), (work / "mine").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("notes.txt"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::exists(work / "mine/notes.txt"));
}

// ---- the readers -------------------------------------------------------------

// Colours an editor leaves a little off go to the nearest entry, exact ones
// to their own; alpha below half is transparency.
TEST(BuildReaders, PngColoursMapToThePalette) {
    SetCurrentVariant(0);
    // The 16 pixels cycle through these entries, so pixel 5 has entry 15 and pixel 6 has entry 41.
    const uint8_t entries[] = {0, 15, 41, 200};
    std::vector<uint8_t> rgba(4 * 4 * 4);
    for (int i = 0; i < 16; ++i) {
        uint8_t rgb[3];
        data::PaletteRgb(entries[i % 4], rgb);
        for (int c = 0; c < 3; ++c) rgba[i * 4 + c] = rgb[c];
        rgba[i * 4 + 3] = 255;
    }
    // Pixel 5 a shade off its colour, pixel 6 transparent.
    rgba[5 * 4] = static_cast<uint8_t>(rgba[5 * 4] ^ 1);
    // Alpha 100 is below the halfway point of 128, so the pixel counts as transparent.
    rgba[6 * 4 + 3] = 100;
    data::PaletteImage image;
    std::string problem;
    const std::vector<uint8_t> png = EncodePngRgba(4, 4, rgba.data());
    ASSERT_TRUE(data::DecodePngToPalette(png, nullptr, &image, &problem)) << problem;
    ASSERT_EQ(image.width, 4);
    for (int i = 0; i < 16; ++i) {
        if (i == 6) continue;
        uint8_t want[3], got[3];
        data::PaletteRgb(entries[i % 4], want);
        // Colours are compared, not indices, because the palette may hold the same colour twice
        // and either entry would be right.
        data::PaletteRgb(image.image.pixels[i], got);
        EXPECT_EQ(std::vector<uint8_t>(got, got + 3), std::vector<uint8_t>(want, want + 3)) << i;
    }
    EXPECT_FALSE(image.image.opaque[6]);
    // Only pixel 5 counts as inexact; the transparent pixel is not matched to a colour. The two
    // bad inputs after this are an empty file and one cut 7 bytes into the chunk that follows the
    // 33 bytes of signature and IHDR.
    EXPECT_EQ(image.inexact, 1);
    for (const std::vector<uint8_t>& bad : {std::vector<uint8_t>{}, std::vector<uint8_t>(png.begin(), png.begin() + 40)})
        EXPECT_FALSE(data::DecodePngToPalette(bad, nullptr, &image, &problem));
}

// WAV files as audio editors save them: the rate and width are converted,
// the channels mixed; a sound already at the digitized rate in 8 bits
// comes back sample for sample.
TEST(BuildReaders, WavAtAnyRateAndWidthBecomesDigitized) {
    struct Case {
        int channels, rate, bits;
    };
    // In order: already at the target rate, reduced from 16 bits, two channels to mix, and a rate
    // below the target that has to be stretched.
    const Case cases[] = {{1, 7042, 8}, {1, 44100, 16}, {2, 22050, 16}, {1, 3000, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.channels) + "ch " + std::to_string(c.rate) + " Hz " + std::to_string(c.bits) + " bit");
        // Half a second: the first half at a quarter up, the rest at a
        // quarter down.
        const size_t frames = static_cast<size_t>(c.rate / 2);
        std::vector<uint8_t> samples;
        for (size_t f = 0; f < frames; ++f)
            for (int ch = 0; ch < c.channels; ++ch) {
                // In 8 bits the two levels are 128 + 32 = 160 and 128 - 32 = 96, the values
                // expected at the end. In 16 bits they are 8192 and -8192, stored low byte first.
                const double v = f < frames / 2 ? 0.25 : -0.25;
                if (c.bits == 8) {
                    samples.push_back(static_cast<uint8_t>(128 + v * 128));
                } else {
                    const int16_t s = static_cast<int16_t>(v * 32768);
                    samples.push_back(static_cast<uint8_t>(s));
                    samples.push_back(static_cast<uint8_t>(s >> 8));
                }
            }
        const std::vector<uint8_t> wav = data::WavFile(c.channels, c.rate, c.bits, samples.data(), frames);
        data::WavSound sound;
        std::string problem;
        ASSERT_TRUE(data::ReadWav(wav, &sound, &problem)) << problem;
        const std::vector<uint8_t> out = data::ToUnsigned8(sound, 7042);
        // Half a second at 7042 Hz is 3521 samples whatever the input rate; one sample either way
        // is allowed for rounding.
        EXPECT_NEAR(static_cast<double>(out.size()), 3521.0, 1.0);
        if (c.rate == 7042 && c.bits == 8 && c.channels == 1) {
            EXPECT_EQ(out, samples);
        }
        // A quarter and three quarters of the way through lie in the middle of the two levels,
        // well clear of the step between them, where resampling may blend values.
        EXPECT_NEAR(out[out.size() / 4], 160, 1);
        EXPECT_NEAR(out[out.size() * 3 / 4], 96, 1);
    }
    // Cut short, or a chunk claiming more than the file: bounded and said.
    const std::vector<uint8_t> good = data::WavFile(1, 8000, 16, std::vector<uint8_t>(200).data(), 100);
    data::WavSound sound;
    std::string problem;
    EXPECT_FALSE(data::ReadWav(std::vector<uint8_t>(good.begin(), good.begin() + 20), &sound, &problem));
    std::vector<uint8_t> huge = good;
    // Bytes 40 to 43 hold the data chunk's length, which now claims 0xFFFFFFFF bytes. The reader
    // must accept the file and return just the 100 frames it really holds.
    huge[40] = huge[41] = huge[42] = huge[43] = 0xFF;
    ASSERT_TRUE(data::ReadWav(huge, &sound, &problem)) << problem;
    EXPECT_EQ(sound.mono.size(), 100u);
}

TEST(BuildReaders, JsonFaultsNameTheirLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"{\"a\": [1, 2,\n 3", "line 2"},          {"{\"a\": 1}\n\n x", "line 3: text after"},
        {"[1, 2, 0x10]", "expected ',' or ']'"},   {"\"\\q\"", "unknown escape"},
        {"{\"a\" 1}", "expected ':'"},             {"", "unexpected end"},
    };
    for (const auto& [text, message] : cases) {
        data::Json json;
        std::string problem;
        EXPECT_FALSE(data::ParseJson(text, &json, &problem)) << text;
        EXPECT_NE(problem.find(message), std::string::npos) << text << " -> " << problem;
    }
    // The brackets balance, so depth is the only thing wrong with this text.
    std::string deep(100, '[');
    deep += std::string(100, ']');
    data::Json json;
    std::string problem;
    EXPECT_FALSE(data::ParseJson(deep, &json, &problem));
    EXPECT_NE(problem.find("nested too deeply"), std::string::npos);
    ASSERT_TRUE(data::ParseJson("{\"name\": \"Vault \\u00e9\", \"n\": [64, -1.5]}", &json, &problem)) << problem;
    // The escape becomes the single byte 0xE9, not the two bytes UTF-8 would use.
    EXPECT_EQ(json.Get("name")->text, "Vault \xE9");
    // The upper limit is inclusive, as 64 passes. On the next line -1.5 lies inside the range and
    // is refused only because it is not whole.
    EXPECT_TRUE(json.Get("n")->items[0].IsWhole(0, 64));
    EXPECT_FALSE(json.Get("n")->items[1].IsWhole(-100, 100));
}

}  // namespace
