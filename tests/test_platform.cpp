// The little-endian helpers, bounded views and the safe file replacement.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/bytes.h"
#include "platform/safe_file.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

// The append helpers only grow the vector, so each field starts at the sum of the widths before
// it: offsets 0, 1, 3, 6 and 10. The reads below depend on those offsets.
TEST(Bytes, FieldsRoundTrip) {
    std::vector<uint8_t> out;
    AppendLE8(out, 0x7F);
    AppendLE16(out, 0xBEEF);
    AppendLE24(out, 0x123456);
    AppendLE32(out, 0xDEADBEEF);
    AppendLE32s(out, -2);
    ASSERT_EQ(out.size(), 1u + 2 + 3 + 4 + 4);
    // The low byte is stored first, so 0xBEEF at offset 1 lies as EF, BE.
    EXPECT_EQ(out[1], 0xEF);
    EXPECT_EQ(out[2], 0xBE);
    EXPECT_EQ(ReadLE16(&out[1]), 0xBEEF);
    EXPECT_EQ(ReadLE24(&out[3]), 0x123456u);
    EXPECT_EQ(ReadLE32(&out[6]), 0xDEADBEEFu);
    EXPECT_EQ(ReadLE32s(&out[10]), -2);
    // The top bit of 0xBEEF is set, so the signed read gives 48879 - 65536 = -16657.
    EXPECT_EQ(ReadLE16s(&out[1]), static_cast<int16_t>(0xBEEF));

    uint8_t buffer[4] = {};
    PutLE16(buffer, 0x0102);
    EXPECT_EQ(buffer[0], 2);
    EXPECT_EQ(buffer[1], 1);
    PutLE32(buffer, 0x0A0B0C0D);
    EXPECT_EQ(ReadLE32(buffer), 0x0A0B0C0Du);
}

TEST(Bytes, ViewBounds) {
    const std::vector<uint8_t> bytes(10, 1);
    const ByteView view(bytes);
    EXPECT_TRUE(view.Holds(0, 10));
    // An empty range may start exactly at the end of the view, but not one byte past it, as the
    // offset 11 case shows.
    EXPECT_TRUE(view.Holds(10, 0));
    EXPECT_FALSE(view.Holds(9, 2));
    EXPECT_FALSE(view.Holds(11, 0));
    // Added naively, 1 + SIZE_MAX would wrap to 0 and seem to fit in ten bytes.
    EXPECT_FALSE(view.Holds(1, SIZE_MAX));  // no wrap-around
    EXPECT_EQ(view.Sub(4).size, 6u);
    EXPECT_EQ(view.Sub(4, 2).size, 2u);
    // Sub cuts the count to what is left, 10 - 8 = 2, and a start beyond the end gives an empty
    // view.
    EXPECT_EQ(view.Sub(8, 100).size, 2u);
    EXPECT_TRUE(view.Sub(10).empty());
    EXPECT_TRUE(view.Sub(99).empty());
}

// Directory iteration has no specified order, so the names are sorted before they are compared
// with a literal list. Subdirectories are listed but not entered.
std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// One path is created with 3 bytes, grown to 5000 and then cut to none, so bytes left over from a
// longer old file would show up in the read back.
TEST(SafeFile, WritesAndReplaces) {
    test::TempDir dir;
    const fs::path path = dir / "file.bin";
    const std::vector<uint8_t> first = {1, 2, 3};
    const std::vector<uint8_t> second(5000, 0xAB);

    FileWriteResult r = SYS_ReplaceFile(path.string(), first);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.error.empty());
    EXPECT_EQ(test::ReadFile(path), first);

    r = SYS_ReplaceFile(path.string(), second);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(test::ReadFile(path), second);

    r = SYS_ReplaceFile(path.string(), ByteView{});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(test::ReadFile(path).empty());
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"file.bin"});  // no temporary left
}

// Each failure reports an error, leaves what was there as it was and no
// temporary file behind.
TEST(SafeFile, FailuresLeaveOldFile) {
    test::TempDir dir;
    test::WriteFile(dir / "plain", std::string("not a directory"));
    // The directory holds a file, so the test can also tell that a failed replacement did not
    // empty or remove it.
    fs::create_directory(dir / "busy");
    test::WriteFile(dir / "busy" / "inside", std::string("kept"));
    const std::vector<uint8_t> data = {9, 9, 9};

    struct Case {
        const char* what;
        fs::path path;
    };
    const Case cases[] = {
        {"missing directory", dir / "missing" / "file.bin"},
        {"file as directory", dir / "plain" / "file.bin"},
        {"target is a directory", dir / "busy"},
        {"empty name", fs::path()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FileWriteResult r = SYS_ReplaceFile(c.path.string(), data);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.error.empty());
    }
    EXPECT_EQ(test::ReadFile(dir / "plain"), std::vector<uint8_t>({'n', 'o', 't', ' ', 'a', ' ', 'd',
                                                                    'i', 'r', 'e', 'c', 't', 'o',
                                                                    'r', 'y'}));
    EXPECT_EQ(Names(dir / "busy"), std::vector<std::string>{"inside"});
    // A temporary file left beside a target by a failed case would appear as an extra name here.
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"busy", "plain"}));
}

}  // namespace
