// The writing of a regular file: every byte in order whatever the pieces, direct past the page
// cache where the file system allows it, through the cache where it does not, and failures told.
#include "engine/filewriter.h"
#include "tests/support/files.h"
#include "tests/support/filesizelimit.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <linux/magic.h>
#include <ostream>
#include <string>
#include <sys/mman.h>
#include <sys/statfs.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

namespace rowsmith {
namespace {

namespace fs = std::filesystem;
using test::FileSizeLimit;
using test::readFile;

constexpr std::size_t kib = 1024;
constexpr std::size_t mib = kib * kib;

// A folder of its own in a parent folder, removed afterwards; empty when none can be made.
class Folder {
public:
    explicit Folder(const std::string& parent) {
        std::string pattern = parent + "/rowsmith-filewriter-XXXXXX";
        if (mkdtemp(pattern.data()))
            path_ = pattern;
    }
    ~Folder() {
        if (!path_.empty())
            fs::remove_all(path_);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    bool made() const { return !path_.empty(); }
    std::string file(const char* name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Text whose every byte tells where it is, so that a lost, doubled or moved piece shows.
std::string numberedText(std::size_t size) {
    std::string text(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        text[i] = static_cast<char>('a' + (i * 7 + i / 4096) % 26);
    return text;
}

struct Pieces {
    const char* name;
    std::vector<std::size_t> sizes;
};

void PrintTo(const Pieces& pieces, std::ostream* out) {
    *out << pieces.name;
}

struct Outcome {
    std::string text;
    bool direct = false;
    bool written = true; // every write and the finish succeeded
};

// Writes numbered text in pieces of the given sizes into a new file.
Outcome writePieces(const std::string& path, const std::vector<std::size_t>& sizes) {
    std::size_t total = 0;
    for (std::size_t size : sizes)
        total += size;
    Outcome outcome{numberedText(total)};
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    EXPECT_GE(fd, 0);
    {
        FileWriter writer(fd);
        outcome.direct = writer.direct();
        std::size_t at = 0;
        for (std::size_t size : sizes) {
            outcome.written =
                outcome.written && writer.write(std::string_view(outcome.text).substr(at, size));
            at += size;
        }
        outcome.written = outcome.written && writer.finish();
    }
    close(fd);
    return outcome;
}

// Checks that pieces written into a new file in folder give exactly their text; whether they
// went direct.
bool writesEveryByte(const Folder& folder, const std::vector<std::size_t>& sizes) {
    const Outcome outcome = writePieces(folder.file("data"), sizes);
    EXPECT_TRUE(outcome.written);
    EXPECT_TRUE(readFile(folder.file("data")) == outcome.text);
    return outcome.direct;
}

const std::vector<Pieces> pieceTable = {
    {"Nothing", {}},
    {"OneByte", {1}},
    {"LessThanABlock", {4095}},
    {"OneBlock", {4096}},
    {"ABlockAndAByte", {4097}},
    {"OneMebibyte", {mib}},
    {"AMebibyteAndAByte", {mib + 1}},
    {"ChunksAcrossMebibytes", {512 * kib, 512 * kib, 512 * kib, 100}},
    {"HugeBetweenSmall", {1, 3 * mib + 5, 4097, 0, 2}},
    {"ManySmall", std::vector<std::size_t>(3000, 777)},
};

class FileWriterTest : public ::testing::TestWithParam<Pieces> {};

// On the disk's file system, direct where it says it takes direct writes.
TEST_P(FileWriterTest, WritesEveryByteInOrderOnTheDisk) {
    const Folder folder("/tmp");
    ASSERT_TRUE(folder.made());
    const bool direct = writesEveryByte(folder, GetParam().sizes);
    const int fd = open(folder.file("data").c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_EQ(direct, takesDirectWrites(fd));
    close(fd);
}

// A file system of memory has no direct writes: everything goes through the cache.
TEST_P(FileWriterTest, WritesEveryByteInOrderInMemory) {
    struct statfs system {};
    if (statfs("/dev/shm", &system) != 0 || system.f_type != TMPFS_MAGIC)
        GTEST_SKIP() << "no memory file system at /dev/shm";
    const Folder folder("/dev/shm");
    ASSERT_TRUE(folder.made());
    EXPECT_FALSE(writesEveryByte(folder, GetParam().sizes));
}

INSTANTIATE_TEST_SUITE_P(Pieces, FileWriterTest, ::testing::ValuesIn(pieceTable),
                         [](const auto& info) { return std::string(info.param.name); });

// The pages of a file that are in the page cache.
std::size_t cachedPages(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const auto size = static_cast<std::size_t>(lseek(fd, 0, SEEK_END));
    void* map = mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
    close(fd);
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> resident((size + page - 1) / page);
    EXPECT_EQ(mincore(map, size, resident.data()), 0);
    munmap(map, size);
    std::size_t cached = 0;
    for (unsigned char pageState : resident)
        cached += pageState & 1;
    return cached;
}

// The point of direct writes: the text does not pass through the page cache, but for the last
// bytes that do not fill a block. A file written the usual way shows that the count sees the cache.
TEST(FileWriterCacheTest, DirectWritesLeaveNothingButTheLastBlockInThePageCache) {
    const Folder folder("/tmp");
    ASSERT_TRUE(folder.made());
    const std::size_t size = 3 * mib + 100;
    const Outcome outcome = writePieces(folder.file("direct"), {size});
    if (!outcome.direct)
        GTEST_SKIP() << "the file system under /tmp takes no direct writes";
    ASSERT_TRUE(outcome.written);
    EXPECT_LE(cachedPages(folder.file("direct")), 1u);

    {
        const std::string text = numberedText(size);
        std::ofstream(folder.file("cached"), std::ios::binary) << text;
    }
    EXPECT_GE(cachedPages(folder.file("cached")), size / 4096);
}

// A write cut short, here by a limit on the file's size as by a full disk, is told, also when it
// stops inside one direct write.
TEST(FileWriterFailureTest, AWriteCutShortIsTold) {
    for (const char* parent : {"/tmp", "/dev/shm"}) {
        SCOPED_TRACE(parent);
        const Folder folder(parent);
        if (!folder.made())
            continue;
        bool written = true;
        {
            const FileSizeLimit limit(256 * kib);
            written = writePieces(folder.file("data"), {100 * kib, 2 * mib}).written;
        }
        EXPECT_FALSE(written);
        EXPECT_EQ(fs::file_size(folder.file("data")), 256 * kib);
    }
}

} // namespace
} // namespace rowsmith
