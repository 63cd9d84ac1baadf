// The little-endian helpers, bounded views, the safe file replacement and
// reading files that may not be files.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/bytes.h"
#include "platform/safe_file.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

// Values are packed with no gaps, so each read offset is the sum of the widths before it: the
// 8-bit value sits at 0, the 16-bit one at 1, the 24-bit one at 3, the 32-bit one at 6 and the
// signed one at 10, 14 bytes in all.
TEST(Bytes, FieldsRoundTrip) {
    std::vector<uint8_t> out;
    AppendLE8(out, 0x7F);
    AppendLE16(out, 0xBEEF);
    AppendLE24(out, 0x123456);
    AppendLE32(out, 0xDEADBEEF);
    AppendLE32s(out, -2);
    ASSERT_EQ(out.size(), 1u + 2 + 3 + 4 + 4);
    EXPECT_EQ(out[1], 0xEF);
    EXPECT_EQ(out[2], 0xBE);
    EXPECT_EQ(ReadLE16(&out[1]), 0xBEEF);
    EXPECT_EQ(ReadLE24(&out[3]), 0x123456u);
    EXPECT_EQ(ReadLE32(&out[6]), 0xDEADBEEFu);
    EXPECT_EQ(ReadLE32s(&out[10]), -2);
    // The same two bytes read as signed give 48879 - 65536 = -16657, so the top bit has to be
    // carried into the sign.
    EXPECT_EQ(ReadLE16s(&out[1]), static_cast<int16_t>(0xBEEF));

    uint8_t buffer[4] = {};
    // The Put helpers write in place instead of growing a vector; the low byte 2 comes first
    // whatever the host's byte order.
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
    // An empty range may start exactly at the end of the view, but not one past it, even though
    // neither would touch a byte.
    EXPECT_TRUE(view.Holds(10, 0));
    EXPECT_FALSE(view.Holds(9, 2));
    EXPECT_FALSE(view.Holds(11, 0));
    // Adding 1 to SIZE_MAX gives 0, so a check written as offset + count <= size would accept this
    // range.
    EXPECT_FALSE(view.Holds(1, SIZE_MAX));  // no wrap-around
    EXPECT_EQ(view.Sub(4).size, 6u);
    EXPECT_EQ(view.Sub(4, 2).size, 2u);
    // Sub cuts the count to what is left, here 10 - 8 = 2, and a start past the end gives an empty
    // view instead of the huge size that 10 - 99 would wrap to.
    EXPECT_EQ(view.Sub(8, 100).size, 2u);
    EXPECT_TRUE(view.Sub(10).empty());
    EXPECT_TRUE(view.Sub(99).empty());
}

// The names directly inside a directory, links under their own names. The iterator's order is
// unspecified, so they are sorted, and the lists compared with them must be in sorted order too.
std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// One path is written three times: made new, replaced by something longer, then by nothing. Old
// bytes that outlived a shorter replacement would show in the last read.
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

    // A view without bytes is valid data, not an error: the file stays in the directory with
    // length zero.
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
    // The empty path turns into an empty string, so the last case has neither a directory nor a
    // file name to work with.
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
    // "missing" is not in the list: a failed replacement must not create the directory it lacked.
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"busy", "plain"}));
}

// A link to the file is followed: the file it leads to is replaced in its
// own directory, and the link is left as it was.
TEST(SafeFile, ReplacesWhatALinkLeadsTo) {
    test::TempDir dir;
    fs::create_directories(dir / "real");
    fs::create_directories(dir / "links");
    const std::vector<uint8_t> data = {4, 5, 6};
    // The order of the cases matters. The link to a link names a.cfg inside links, which is the
    // link the first case made, so two steps lead to real/a.cfg.
    struct Case {
        const char* what;
        fs::path link;
        fs::path leadsTo;  // as written in the link
        fs::path target;
        bool existsBefore;
    };
    const Case cases[] = {
        {"relative link to another directory", dir / "links" / "a.cfg", "../real/a.cfg", dir / "real" / "a.cfg", true},
        {"absolute link", dir / "links" / "b.cfg", dir / "real" / "b.cfg", dir / "real" / "b.cfg", true},
        {"link to a link", dir / "links" / "c.cfg", "a.cfg", dir / "real" / "a.cfg", true},
        {"link to a file not yet made", dir / "links" / "d.cfg", "../real/d.cfg", dir / "real" / "d.cfg", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Two cases share real/a.cfg, so the old content is written just for the first of them;
        // the last case leaves its target absent on purpose.
        if (c.existsBefore && !fs::exists(c.target)) test::WriteFile(c.target, std::string("old"));
        fs::create_symlink(c.leadsTo, c.link);
        // The parent directories are compared, not the files, because equivalent needs something
        // that exists and the last target does not exist yet. It also sees past differences in
        // spelling such as links/../real.
        EXPECT_TRUE(fs::equivalent(fs::path(SYS_ReplacementTarget(c.link.string())).parent_path(),
                                   c.target.parent_path()));
        const FileWriteResult r = SYS_ReplaceFile(c.link.string(), data);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_TRUE(fs::is_symlink(c.link));
        // The text of the link must be unchanged: a relative link stays relative and is not
        // rewritten to the resolved path.
        EXPECT_EQ(fs::read_symlink(c.link), c.leadsTo);
        EXPECT_EQ(test::ReadFile(c.target), data);
        EXPECT_TRUE(fs::equivalent(c.link, c.target));
    }
    // Nothing was left in either directory but the files and the links.
    EXPECT_EQ(Names(dir / "real"), (std::vector<std::string>{"a.cfg", "b.cfg", "d.cfg"}));
    EXPECT_EQ(Names(dir / "links"), (std::vector<std::string>{"a.cfg", "b.cfg", "c.cfg", "d.cfg"}));
}

// Something in the file's place that is not a regular file is never
// replaced, and the error says what it is.
TEST(SafeFile, NeverReplacesWhatIsNotAFile) {
    test::TempDir dir;
    const fs::path pipe = dir / "pipe.cfg";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    fs::create_directories(dir / "directory.cfg");
    // The link is resolved from its own directory and leads to the pipe, so the expected error
    // speaks of a named pipe and not of a link.
    fs::create_symlink("pipe.cfg", dir / "link.cfg");
    const std::vector<uint8_t> data = {1};
    struct Case {
        fs::path path;
        const char* says;
    };
    const Case cases[] = {
        {pipe, "is a named pipe"},
        {dir / "directory.cfg", "is a directory"},
        {dir / "link.cfg", "is a named pipe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        const FileWriteResult r = SYS_ReplaceFile(c.path.string(), data);
        EXPECT_FALSE(r.ok);
        // Just the telling part of the message is searched for, so the rest of its wording may
        // change without breaking the test.
        EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
    }
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_TRUE(fs::is_directory(dir / "directory.cfg"));
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"directory.cfg", "link.cfg", "pipe.cfg"}));
}

// Temporary files that killed writes left never stand in the way: not even
// one with the name a process of the same id would pick (process ids come
// round again, in a sandbox at every run). The next replacement removes
// them, but not one a writer still holds, nor files of other names.
TEST(SafeFile, LeftoversNeitherBlockNorStay) {
    test::TempDir dir;
    const fs::path path = dir / "slot.sav";
    const std::string pid = std::to_string(::getpid());
    std::vector<std::string> leftovers;
    // Forty names with this process's own id and a running number, so that a writer trying the
    // first few numbers would meet one taken name after another.
    for (int n = 0; n < 40; ++n) leftovers.push_back("slot.sav.tmp-" + pid + "-" + std::to_string(n));
    leftovers.push_back("slot.sav.tmp-1-0");
    leftovers.push_back("slot.sav.tmp-" + pid + "-0123456789abcdef-0");
    for (const std::string& name : leftovers) test::WriteFile(dir / name, std::string("half a save"));
    // Near misses that must survive: the temporary file of another target, a name that has the
    // prefix but no dash after tmp, and a plain sibling.
    const std::vector<std::string> others = {"other.sav.tmp-" + pid + "-0", "slot.sav.tmpfile", "slot.sav.old"};
    for (const std::string& name : others) test::WriteFile(dir / name, std::string("not ours"));
    // A write in progress elsewhere holds its temporary file locked.
    const std::string busy = "slot.sav.tmp-99999-fedcba9876543210-3";
    test::WriteFile(dir / busy, std::string("being written"));
    const int held = ::open((dir / busy).c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    // A flock lock belongs to the open file description, so it also conflicts with another open of
    // the file inside this same process. That lets the test act as the other writer, and a
    // read-only descriptor is enough for an exclusive lock.
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    const std::vector<uint8_t> data = {7, 7, 7};
    // The first round has the leftovers to clear; the later ones show that the locked file is
    // still spared and that a replacement leaves nothing new of its own.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const FileWriteResult r = SYS_ReplaceFile(path.string(), data);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(test::ReadFile(path), data);
        std::vector<std::string> expected = others;
        expected.push_back("slot.sav");
        expected.push_back(busy);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Names(dir.path()), expected);
    }
    ::close(held);
}

// Opening a pipe for reading normally blocks until somebody opens it for writing. Nobody does
// here, so a reader that waited would hang the test instead of failing it.
TEST(ReadFile, RegularFilesOnlyAndNeverWaits) {
    test::TempDir dir;
    test::WriteFile(dir / "file", std::string("0123456789"));
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
    fs::create_directories(dir / "directory");
    fs::create_symlink("file", dir / "link");
    fs::create_symlink("pipe", dir / "pipe link");
    // The limit shortens the result and is not an error: 4 of the 10 bytes come back with ok set.
    // Missing is set for the absent name alone; a pipe, directory or device is refused without it.
    struct Case {
        const char* name;
        size_t limit;
        bool ok, missing;
        std::string bytes;
        const char* error;
    };
    const Case cases[] = {
        {"file", 100, true, false, "0123456789", ""},
        {"file", 4, true, false, "0123", ""},
        {"link", 100, true, false, "0123456789", ""},
        {"missing", 100, false, true, "", "not found"},
        {"pipe", 100, false, false, "", "is a named pipe"},
        {"pipe link", 100, false, false, "", "is a named pipe"},
        {"directory", 100, false, false, "", "is a directory"},
        {"/dev/null", 100, false, false, "", "is a device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The device is named by its absolute path; the other names are taken inside the temporary
        // directory.
        const fs::path path = c.name[0] == '/' ? fs::path(c.name) : dir / c.name;
        const FileReadResult r = SYS_ReadFile(path.string(), c.limit);
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.missing, c.missing);
        EXPECT_EQ(std::string(r.bytes.begin(), r.bytes.end()), c.bytes);
        EXPECT_EQ(r.error, c.error);
    }
}

}  // namespace
