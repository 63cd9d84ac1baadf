// tolvane-data's render verbs on the free data set: the WAV files they
// write, and their answers to bad arguments and damaged data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

// A default Wav has zero channels and no samples. ReadWav returns it when the header is not RIFF,
// so the caller's checks on rate and loudness fail instead of reading past the buffer.
struct Wav {
    int channels = 0, rate = 0, bits = 0;
    std::vector<int16_t> samples;
};

// Reads four bytes, lowest first. The top byte is made unsigned before the shift, because a value
// of 0x80 or more moved up 24 bits does not fit a signed int. There is no bounds check, so the
// caller must know that at + 3 is inside b.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

Wav ReadWav(const fs::path& path) {
    const std::vector<uint8_t> b = test::ReadFile(path);
    Wav w;
    // The size test comes first: the fixed header offsets below reach up to byte 43, and the
    // four-character compare needs at least four bytes.
    if (b.size() < 44 || std::string(b.begin(), b.begin() + 4) != "RIFF") return w;
    w.channels = b[22] | (b[23] << 8);
    w.rate = static_cast<int>(U32(b, 24));
    w.bits = b[34] | (b[35] << 8);
    const uint32_t bytes = U32(b, 40);
    // The data size must account for every byte after the 44-byte header, so a short write or a
    // trailing chunk fails here.
    EXPECT_EQ(bytes + 44, b.size());
    // Channels stay interleaved, so one stereo frame takes two entries in samples. An odd last
    // byte is left unread.
    for (size_t at = 44; at + 1 < b.size(); at += 2) w.samples.push_back(static_cast<int16_t>(b[at] | (b[at + 1] << 8)));
    return w;
}

// Root mean square, used as a loudness test to tell sound from silence. No samples gives 0, which
// fails the tests' lower limit without dividing by zero.
double Rms(const std::vector<int16_t>& s) {
    double sum = 0;
    for (int16_t v : s) sum += double(v) * v;
    return s.empty() ? 0 : std::sqrt(sum / s.size());
}

class DataRender : public ::testing::Test {
protected:
    // Runs the generator once for the whole suite. The tests share this directory, so none may
    // change it; the damage test works on a copy.
    static void SetUpTestSuite() {
        data = new test::TempDir;
        auto r = test::RunProcess(test::ToolBinary("freedata"), {data->str(), "--layout", "hm6"});
        ASSERT_EQ(r.status, 0) << r.err;
    }
    static void TearDownTestSuite() {
        delete data;
        data = nullptr;
    }
    test::ProcessResult Run(const std::vector<std::string>& args) {
        return test::RunProcess(test::ToolBinary("data"), args);
    }
    static test::TempDir* data;
    // Not static, so each test has its own output directory and cannot pick up a file written by
    // another.
    test::TempDir out;
};
test::TempDir* DataRender::data = nullptr;

TEST_F(DataRender, RendersASongOnePassOrForSeconds) {
    auto r = Run({"render-song", data->str(), "0", (out / "a.wav").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const Wav a = ReadWav(out / "a.wav");
    EXPECT_EQ(a.channels, 2);
    EXPECT_EQ(a.rate, 44100);
    EXPECT_EQ(a.bits, 16);
    // Two entries a frame, 44100 frames a second, 5 seconds: more than 441000 entries.
    EXPECT_GT(a.samples.size(), 2u * 44100 * 5) << "one pass of a song lasts seconds";
    EXPECT_GT(Rms(a.samples), 300);

    r = Run({"render-song", data->str(), "1", (out / "b.wav").string(), "--seconds", "1.5", "--rate", "22050"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Wav b = ReadWav(out / "b.wav");
    EXPECT_EQ(b.rate, 22050);
    // 1.5 seconds at 22050 is 33075 frames, or 66150 entries, so the length follows the chosen
    // rate exactly.
    EXPECT_EQ(b.samples.size(), 2u * 33075);
    // The same song twice gives the same samples.
    r = Run({"render-song", data->str(), "0", (out / "c.wav").string(), "--seconds", "2"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Wav c = ReadWav(out / "c.wav");
    ASSERT_EQ(c.samples.size(), 2u * 88200);
    // Compares c's 176400 entries with the start of a, which was expected to hold over 441000. A
    // render limited by --seconds is thus the beginning of the full pass.
    EXPECT_TRUE(std::equal(c.samples.begin(), c.samples.end(), a.samples.begin()));
}

TEST_F(DataRender, RendersASoundOnEachDevice) {
    // Sound 22 has all three versions in the first game.
    std::vector<double> lengths;
    for (const char* device : {"adlib", "speaker", "digitized"}) {
        SCOPED_TRACE(device);
        const fs::path file = out / (std::string(device) + ".wav");
        auto r = Run({"render-sound", data->str(), "22", file.string(), "--device", device});
        ASSERT_EQ(r.status, 0) << r.err;
        const Wav w = ReadWav(file);
        ASSERT_EQ(w.rate, 44100);
        EXPECT_GT(Rms(w.samples), 300);
        // Halving the entry count gives stereo frames, and dividing by the rate gives seconds.
        lengths.push_back(w.samples.size() / 2 / 44100.0);
        EXPECT_LT(lengths.back(), 5.0);
    }
    auto r = Run({"render-sound", data->str(), "22", (out / "d.wav").string()});
    EXPECT_EQ(r.status, 0) << "adlib is the default device";
    // Whole files are compared, header included; adlib.wav is left over from the loop above.
    EXPECT_EQ(test::ReadFile(out / "d.wav"), test::ReadFile(out / "adlib.wav"));
}

TEST_F(DataRender, BadArgumentsAndData) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    const std::string d = data->str(), w = (out / "x.wav").string();
    // Status 2 goes with arguments the tool rejects, status 1 with a well-formed request that the
    // data or the disk cannot meet. An unknown song number is therefore 1, but a sound number
    // outside the fixed range is 2.
    const Case cases[] = {
        {{}, 2, "usage: tolvane-data"},
        {{"render-noise"}, 2, "unknown verb \"render-noise\""},
        {{"render-song", d, "0"}, 2, "usage: tolvane-data render-song"},
        {{"render-song", d, "x", w}, 2, "song number"},
        {{"render-song", d, "0", w, "--rate", "12"}, 2, "--rate"},
        {{"render-song", d, "0", w, "--seconds"}, 2, "--seconds needs a value"},
        {{"render-song", d, "0", w, "--seconds", "-1"}, 2, "--seconds must be"},
        {{"render-song", d, "999", w}, 1, "song 999 is not in the archive"},
        {{"render-song", (out / "none").string(), "0", w}, 1, "no complete data set"},
        {{"render-song", d, "0", (out / "no" / "dir" / "x.wav").string()}, 1, "cannot write"},
        {{"render-sound", d, "103", w}, 2, "from 0 to 102"},
        {{"render-sound", d, "5", w, "--device", "organ"}, 2, "unknown device \"organ\""},
        {{"render-sound", d, "40", w, "--device", "digitized"}, 1, "no digitized version"},
    };
    for (const Case& c : cases) {
        // The third argument is added only when there is one, since some cases have fewer.
        SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0] + " " + (c.args.size() > 2 ? c.args[2] : ""));
        auto r = Run(c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // The refused cases share this path, apart from the one aimed at a missing directory, so a
    // file left by any of them shows up here.
    EXPECT_FALSE(fs::exists(out / "x.wav"));

    // A damaged archive: the header points past the data file, and a page
    // file cut short.
    test::TempDir broken;
    fs::copy(data->path(), broken.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    std::vector<uint8_t> head = test::ReadFile(broken / "audiohed.hm6");
    // Sets the top byte of each 32-bit entry from entry 200 (byte 800) on. Such an offset is at
    // least 0x40000000, over a billion, while the entries before it stay intact.
    for (size_t at = 4 * 200; at + 4 <= head.size(); at += 4) head[at + 3] = 0x40;
    test::WriteFile(broken / "audiohed.hm6", head);
    auto r = Run({"render-song", broken.str(), "3", w});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("holds no register data"), std::string::npos) << r.err;
    std::vector<uint8_t> pages = test::ReadFile(broken / "vswap.hm6");
    pages.resize(100);
    test::WriteFile(broken / "vswap.hm6", pages);
    r = Run({"render-sound", broken.str(), "22", w, "--device", "digitized"});
    EXPECT_EQ(r.status, 1);
    // The tool's own prefix together with status 1 shows that it reported the error itself. The
    // audio header is still damaged here, but a digitized sound comes from the page file.
    EXPECT_NE(r.err.find("tolvane-data: "), std::string::npos) << r.err;
}

}  // namespace
