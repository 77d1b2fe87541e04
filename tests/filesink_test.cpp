// The file target of an export: temporary file and replacement, kept attributes, files written in
// place, links, FIFOs and devices, refused targets, failures and cancels, the disk-space check.
#include "core/exportprogress.h"
#include "engine/filesink.h"
#include "engine/threadstart.h"
#include "tests/support/files.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/otheruser.h"
#include "tests/support/testmount.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <linux/fs.h>
#include <map>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

namespace rowsmith {
namespace {

namespace fs = std::filesystem;
using test::AsNobody;
using test::FileSizeLimit;
using test::readFile;
using test::TestMount;

// A folder of its own for every test, removed afterwards.
class FileSinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the XXXXXX in place and creates the folder with mode 0700.
        char pattern[] = "/tmp/rowsmith-filesink-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    // remove_all also clears files that a failing test leaves behind.
    void TearDown() override { fs::remove_all(folder_); }

    std::string path(const char* name) const { return (folder_ / name).string(); }
    // Names are sorted so comparisons do not depend on directory order. The default "" lists
    // folder_ itself.
    std::vector<std::string> filesInFolder(const char* subfolder = "") const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_ / subfolder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    static void writeFile(const std::string& path, const std::string& text) {
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before the next line.
        std::ofstream(path, std::ios::binary) << text;
    }
    static void writeChunks(FileSink& sink, const std::vector<std::string>& chunks) {
        for (const auto& chunk : chunks)
            sink.write(chunk);
    }

    fs::path folder_;
};

// Joined, the three chunks are exactly threeChunksText; the tests compare files against it.
const std::vector<std::string> threeChunks = {"INSERT ", "`mytable` ", "(`id`) VALUES('1'); \r\n"};
const std::string threeChunksText = "INSERT `mytable` (`id`) VALUES('1'); \r\n";

// Before commit the target name does not exist yet. After it, the folder holds only data.sql, so
// nothing else used on the way is left.
TEST_F(FileSinkTest, ANewFileAppearsOnlyOnCommitWithExactlyTheChunks) {
    FileSink sink(path("data.sql"));
    writeChunks(sink, threeChunks);
    EXPECT_FALSE(fs::exists(path("data.sql")));
    sink.commit();
    EXPECT_EQ(readFile(path("data.sql")), threeChunksText);
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{"data.sql"});
}

// Handed-over buffers come back as spares; whatever they hold, the file holds only the chunks.
TEST_F(FileSinkTest, TakenAndCopiedChunksMixInOrderWhateverTheBuffersHandedBack) {
    FileSink sink(path("data.sql"), 1);
    std::string expected;
    std::string buffer;
    for (int i = 0; i < 200; ++i) {
        // Chunks have different sizes (i digits then i 'x'), so any reordering or loss changes the
        // text.
        std::string chunk = std::to_string(i) + std::string(static_cast<std::size_t>(i), 'x');
        expected += chunk;
        // Every third chunk is copied with write; the rest are handed over with take. assign
        // overwrites whatever take left in buffer, so each handed-over buffer holds exactly the
        // chunk.
        if (i % 3 == 0) {
            sink.write(chunk);
            continue;
        }
        buffer.assign(chunk);
        sink.take(buffer);
    }
    sink.commit();
    // EXPECT_TRUE on == keeps a mismatch from printing the two texts of about 20 KB.
    EXPECT_TRUE(readFile(path("data.sql")) == expected);
}

// The sink goes out of scope without commit. Its text is dropped, its temporary file removed, and
// the earlier file is untouched.
TEST_F(FileSinkTest, AnEndWithoutCommitLeavesTheEarlierFileAndNoTemporaryFile) {
    writeFile(path("data.sql"), "earlier");
    {
        FileSink sink(path("data.sql"));
        writeChunks(sink, threeChunks);
        EXPECT_EQ(filesInFolder().size(), 2u) << "the text goes to a temporary file beside it";
    }
    EXPECT_EQ(readFile(path("data.sql")), "earlier");
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{"data.sql"});
}

class KeptModeTest : public FileSinkTest, public ::testing::WithParamInterface<mode_t> {};

// The mode set before the export must survive the replacement, including 0444. 07777 also compares
// the setuid, setgid and sticky bits.
TEST_P(KeptModeTest, AReplacedFileKeepsItsPermissionBits) {
    writeFile(path("data.sql"), "earlier");
    ASSERT_EQ(chmod(path("data.sql").c_str(), GetParam()), 0);
    FileSink sink(path("data.sql"));
    writeChunks(sink, threeChunks);
    sink.commit();

    struct stat status {};
    ASSERT_EQ(stat(path("data.sql").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, GetParam());
    EXPECT_EQ(readFile(path("data.sql")), threeChunksText);
}

INSTANTIATE_TEST_SUITE_P(Modes, KeptModeTest, ::testing::Values(0640, 0444, 0600, 0755));

TEST_F(FileSinkTest, AReplacedFileKeepsItsOwnerAndGroupWhereTheProcessMaySetThem) {
    // chown to ids of no user needs root; other users skip.
    if (geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another owner";
    writeFile(path("data.sql"), "earlier");
    ASSERT_EQ(chown(path("data.sql").c_str(), 4321, 8765), 0);
    FileSink sink(path("data.sql"));
    writeChunks(sink, threeChunks);
    sink.commit();

    struct stat status {};
    ASSERT_EQ(stat(path("data.sql").c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, 4321u);
    EXPECT_EQ(status.st_gid, 8765u);
}

// The sink follows the link: the link stays a link and the file it names gets the text.
TEST_F(FileSinkTest, ALinkKeepsPointingToTheReplacedFile) {
    writeFile(path("real.sql"), "earlier");
    fs::create_symlink(path("real.sql"), path("link.sql"));
    FileSink sink(path("link.sql"));
    writeChunks(sink, threeChunks);
    sink.commit();
    EXPECT_TRUE(fs::is_symlink(path("link.sql")));
    EXPECT_EQ(readFile(path("real.sql")), threeChunksText);
}

// The links are relative, so each counts from its own folder.
TEST_F(FileSinkTest, ALinkToNothingCreatesItsTargetInThatTargetsFolderAndStaysALink) {
    // chain.sql leads to link.sql, which leads to elsewhere/new.sql. That target is relative to
    // link.sql's folder, which is folder_, so it resolves to folder_/elsewhere/new.sql.
    fs::create_directory(path("elsewhere"));
    fs::create_symlink("elsewhere/new.sql", path("link.sql"));
    fs::create_symlink("link.sql", path("chain.sql"));
    FileSink sink(path("chain.sql"));
    writeChunks(sink, threeChunks);
    sink.commit();

    EXPECT_TRUE(fs::is_symlink(path("chain.sql")));
    EXPECT_TRUE(fs::is_symlink(path("link.sql")));
    EXPECT_EQ(readFile(path("elsewhere/new.sql")), threeChunksText);
    EXPECT_EQ(filesInFolder("elsewhere"), std::vector<std::string>{"new.sql"});
    // Neither link was replaced by a file, and no temporary file is left in either folder.
    EXPECT_EQ(filesInFolder(), (std::vector<std::string>{"chain.sql", "elsewhere", "link.sql"}));
}

std::string repeated(const std::string& text, int times) {
    std::string whole;
    for (int i = 0; i < times; ++i)
        whole += text;
    return whole;
}

class LongNameTest : public FileSinkTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(LongNameTest, ANameAsLongAsTheFolderAllowsIsCreatedAndThenReplaced) {
    // The first round creates the file and the second replaces it. A name at the length limit
    // leaves no room for a longer one beside it, yet both rounds must succeed and leave only that
    // name.
    const std::string target = (folder_ / GetParam()).string();
    for (const std::string& text : {std::string("earlier"), threeChunksText}) {
        FileSink sink(target);
        sink.write(text);
        sink.commit();
        EXPECT_EQ(readFile(target), text);
    }
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{GetParam()});
}

// 255 bytes, the longest name of the usual file systems, and 83 three-byte CJK characters.
INSTANTIATE_TEST_SUITE_P(Names, LongNameTest,
                         ::testing::Values(std::string(251, 'a') + ".sql",
                                           repeated("\xE6\x95\xB0", 83) + ".sql"),
                         [](const auto& name) {
                             // Test names carry the byte count: 251 + 4 gives "255Bytes", and 83 ×
                             // 3 + 4 gives "253Bytes".
                             return std::to_string(name.param.size()) + "Bytes";
                         });

// Every extended attribute of the file at path, by name.
std::map<std::string, std::string> extendedAttributes(const std::string& path) {
    std::string names(4096, '\0');
    // listxattr returns the names separated by NULs. An error or a list over 4096 bytes makes
    // listed negative, and the map stays empty.
    const ssize_t listed = listxattr(path.c_str(), names.data(), names.size());
    names.resize(listed > 0 ? static_cast<std::size_t>(listed) : 0);
    std::map<std::string, std::string> attributes;
    // at moves past each NUL to the next name, so c_str() + at is that name. The loop ends when at
    // reaches the end.
    for (std::size_t at = 0; at < names.size(); at = names.find('\0', at) + 1) {
        const char* name = names.c_str() + at;
        std::string value(4096, '\0');
        const ssize_t size = getxattr(path.c_str(), name, value.data(), value.size());
        // A value that cannot be read is stored as empty.
        value.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
        attributes[name] = value;
    }
    return attributes;
}

TEST_F(FileSinkTest, AReplacedFileKeepsItsAccessListAndItsOtherExtendedAttributes) {
    writeFile(path("data.sql"), "earlier");
    ASSERT_EQ(chmod(path("data.sql").c_str(), 0640), 0);
    // The user attribute and the access list together show that more than the mode survives.
    if (setxattr(path("data.sql").c_str(), "user.origin", "test", 4, 0) != 0)
        GTEST_SKIP() << "the file system refuses user attributes: " << std::strerror(errno);
    // The named user gets rw and the group r. The access list's mask becomes rw, so the group bits
    // read 6 and the mode reads 0660, not the 0640 set above.
    const std::string grant = "setfacl -m u:nobody:rw,g:nogroup:r " + path("data.sql");
    if (std::system(grant.c_str()) != 0)
        GTEST_SKIP() << "no access lists here: setfacl (Debian package acl) is missing, or the "
                        "file system or the user nobody is";
    const auto before = extendedAttributes(path("data.sql"));
    // The access list is itself an extended attribute, so comparing all attributes also compares
    // it.
    ASSERT_EQ(before.count("system.posix_acl_access"), 1u);

    FileSink sink(path("data.sql"));
    writeChunks(sink, threeChunks);
    sink.commit();

    // Every attribute, the access list included, must come back unchanged.
    EXPECT_EQ(extendedAttributes(path("data.sql")), before);
    struct stat status {};
    ASSERT_EQ(stat(path("data.sql").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0660u) << "the group bits show the access list's mask";
    EXPECT_EQ(readFile(path("data.sql")), threeChunksText);
}

// Root's file, writable by all, in a folder where another user may create no file (0555), or may
// create one but not put it in the place of root's (1777, sticky).
class InPlaceTest : public FileSinkTest, public ::testing::WithParamInterface<mode_t> {
protected:
    // folder_ becomes 0755 so nobody can reach shared. The target is root's and writable by all.
    // With 0555 nobody may create a file in shared; with 01777 nobody may create one but not
    // rename it over root's file. Either way the sink cannot replace the target.
    void SetUp() override {
        FileSinkTest::SetUp();
        if (const std::string why = test::whyNotAsNobody(); !why.empty())
            GTEST_SKIP() << why;
        ASSERT_EQ(chmod(folder_.c_str(), 0755), 0);
        fs::create_directory(path("shared"));
        writeFile(target(), "earlier");
        ASSERT_EQ(chmod(target().c_str(), 0666), 0);
        ASSERT_EQ(chmod(path("shared").c_str(), GetParam()), 0);
    }
    std::string target() const { return path("shared/data.sql"); }
};

// The sink runs as nobody only inside the scope; reading and stat run as root again. The owner
// still being root shows the file was written in place, not replaced.
TEST_P(InPlaceTest, AWritableFileThatCannotBeReplacedIsWrittenInPlace) {
    {
        const AsNobody nobody;
        FileSink sink(target());
        writeChunks(sink, threeChunks);
        sink.commit();
    }
    EXPECT_EQ(readFile(target()), threeChunksText);
    EXPECT_EQ(filesInFolder("shared"), std::vector<std::string>{"data.sql"});
    struct stat status {};
    ASSERT_EQ(stat(target().c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, 0u) << "the file stays root's";
}

TEST_P(InPlaceTest, AFileWrittenInPlaceIsEmptiedOnlyOnceTheTextComes) {
    // The first sink gets an estimate but no byte and ends without commit, and the file keeps its
    // text. The second commits an empty text, which empties the file.
    const AsNobody nobody;
    {
        FileSink sink(target());
        sink.expectBytes(100);
    }
    EXPECT_EQ(readFile(target()), "earlier") << "an export that ends before any byte";
    FileSink sink(target());
    sink.commit();
    EXPECT_EQ(readFile(target()), "") << "an empty text";
}

INSTANTIATE_TEST_SUITE_P(Folders, InPlaceTest, ::testing::Values(0555, 01777));

TEST_F(FileSinkTest, AFifoWithAReaderGetsTheWholeTextAndStaysAFifo) {
    // The reader opens the FIFO on its own thread, because opening a FIFO for writing waits for a
    // reader. 1 MiB is more than a pipe buffers, so the sink must keep writing while the reader
    // drains. The name stays a FIFO and no temporary file appears.
    ASSERT_EQ(mkfifo(path("pipe").c_str(), 0600), 0);
    // More than a pipe holds, so the writer has to wait for the reader.
    const std::string big(1 << 20, 'x');
    auto reader = std::async(std::launch::async, [this] { return readFile(path("pipe")); });
    FileSink sink(path("pipe"));
    writeChunks(sink, threeChunks);
    sink.write(big);
    sink.commit();

    EXPECT_EQ(reader.get(), threeChunksText + big);
    EXPECT_TRUE(fs::is_fifo(path("pipe")));
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{"pipe"});
}

struct Cancelled {};

// The writes fill the queue and then wait for the reader, until the build stops.
TEST_F(FileSinkTest, AFifoWithoutReaderIsWaitedForUntilTheBuildStops) {
    // Nobody ever opens the FIFO for reading. After 100 ms another thread sets stop, and the sink,
    // watching it, throws ExportCancelled before all 100 chunks are written. The FIFO is not
    // replaced by a regular file.
    ASSERT_EQ(mkfifo(path("pipe").c_str(), 0600), 0);
    std::atomic<bool> stop{false};
    FileSink sink(path("pipe"), 1);
    sink.watchStop(stop);
    int written = 0;
    std::thread stopper([&stop] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        stop = true;
    });
    EXPECT_THROW(
        {
            for (; written < 100; ++written)
                sink.write(threeChunksText);
            sink.commit();
        },
        ExportCancelled);
    // The stopper must be joined before stop and the thread object go out of scope.
    stopper.join();
    EXPECT_LT(written, 100);
    EXPECT_TRUE(fs::is_fifo(path("pipe")));
}

TEST_F(FileSinkTest, ACharacterDeviceIsWrittenDirectlyAndNeverReplaced) {
    // /dev/null is written directly, counts as a Stream, and stays a character device.
    FileSink sink("/dev/null");
    writeChunks(sink, threeChunks);
    sink.commit();
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_EQ(targetKind("/dev/null"), TargetKind::Stream);
}

// In a process of its own without a controlling terminal, /dev/tty cannot be opened (ENXIO); only
// a FIFO without reader is waited for.
TEST_F(FileSinkTest, ADeviceThatCannotBeOpenedIsRefusedAtOnce) {
    fs::create_symlink("/dev/tty", path("tty.sql"));
    // fork confines setsid to the child. The new session has no controlling terminal, so opening
    // /dev/tty through the link fails. Only a CreateFailed exits 0. No exception exits 1, and any
    // other exception ends the child abnormally, which fails WIFEXITED. _exit leaves without
    // running the exit handlers the child inherited.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setsid();
        try {
            FileSink sink(path("tty.sql"));
        } catch (const CreateFailed&) {
            _exit(0);
        }
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the device was taken for a FIFO waiting for a reader";
    EXPECT_TRUE(fs::is_symlink(path("tty.sql")));
}

// A UNIX socket bound at path; -1 when it cannot be made.
int bindSocket(const std::string& path) {
    // The path must fit sun_path with room for its terminating NUL, hence >=. address is
    // zero-filled, so copy need not add the NUL.
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (fd < 0 || path.size() >= sizeof address.sun_path)
        return -1;
    path.copy(address.sun_path, path.size());
    return bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 ? fd : -1;
}

TEST_F(FileSinkTest, TargetsThatAreNeitherFilesNorStreamsAreRefused) {
    fs::create_directory(path("folder"));
    writeFile(path("plain"), "x");
    const int socketFd = bindSocket(path("socket"));
    ASSERT_GE(socketFd, 0);
    // "plain/inside" asks for a file under a regular file. mknod usually needs root, so the block
    // device is checked only where it could be made.
    std::vector<std::string> refused = {path("folder"), path("socket"), path("plain/inside")};
    // A block device node of its own (the first loop device), where the process may make one.
    if (mknod(path("block").c_str(), S_IFBLK | 0600, makedev(7, 0)) == 0)
        refused.push_back(path("block"));

    for (const std::string& target : refused) {
        EXPECT_NE(targetKind(target), TargetKind::Stream) << target;
        EXPECT_THROW(FileSink{target}, CreateFailed) << target;
    }
    close(socketFd);
    // The folder holds folder, plain, socket and maybe block: 3 or 4 entries, as many as refused
    // has, since plain/inside counts through plain.
    EXPECT_EQ(filesInFolder().size(), refused.size()) << "no temporary file is left";
    EXPECT_TRUE(fs::is_directory(path("folder")));
    EXPECT_TRUE(fs::is_socket(path("socket")));
}

TEST_F(FileSinkTest, AnEstimateBeyondTheFreeSpaceIsRefusedAndAFittingOneIsNot) {
    FileSink sink(path("data.sql"));
    EXPECT_NO_THROW(sink.expectBytes(1000));
    // 2^60 bytes is beyond any disk here, so it must be refused. A Stream such as /dev/null takes
    // any estimate.
    EXPECT_THROW(sink.expectBytes(std::uint64_t{1} << 60), NotEnoughDiskSpace);
    EXPECT_NO_THROW(FileSink("/dev/null").expectBytes(std::uint64_t{1} << 60))
        << "a stream has no size limit to check";
}

// With a quarter GiB of leeway either side, for other programs writing meanwhile.
TEST_F(FileSinkTest, AnEstimateThatWouldLeaveLessThanAGibibyteFreeIsRefused) {
    constexpr std::uint64_t gibibyte = std::uint64_t{1} << 30;
    FileSink sink(path("data.sql"));
    struct statvfs fileSystem {};
    ASSERT_EQ(statvfs(folder_.c_str(), &fileSystem), 0);
    // f_bavail counts the blocks free to unprivileged users, in units of f_frsize.
    const std::uint64_t free = std::uint64_t{fileSystem.f_bavail} * fileSystem.f_frsize;
    if (free < 2 * gibibyte)
        GTEST_SKIP() << "less than 2 GiB free here";
    // The first estimate leaves 1.25 GiB free and must pass; the second leaves 0.75 GiB and must
    // be refused.
    EXPECT_NO_THROW(sink.expectBytes(free - gibibyte - gibibyte / 4));
    EXPECT_THROW(sink.expectBytes(free - gibibyte + gibibyte / 4), NotEnoughDiskSpace);
}

TEST_F(FileSinkTest, AFailedWriteStopsTheStreamAndLeavesTheEarlierFile) {
    writeFile(path("data.sql"), "earlier");
    const std::string chunk(64 * 1024, 'x');
    int written = 0;
    {
        // Each chunk is 64 KiB against a limit of 256 KiB, so the failure comes within a few
        // chunks. It surfaces as WriteFailed from a later write or commit. The limit ends with the
        // scope, before the file is read.
        const FileSizeLimit limit(256 * 1024);
        FileSink sink(path("data.sql"), 2);
        EXPECT_THROW(
            {
                for (; written < 1000; ++written)
                    sink.write(chunk);
                sink.commit();
            },
            WriteFailed);
    }
    EXPECT_LT(written, 1000) << "the failure must stop the stream, not wait for its end";
    EXPECT_EQ(readFile(path("data.sql")), "earlier");
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{"data.sql"});
}

// ---- Refused before the build: the earlier file is never put at risk -------------------------

TEST_F(FileSinkTest, AFileSystemWithoutFreeInodesRefusesTheExportInsteadOfWritingInPlace) {
    std::string whyNot;
    // A tmpfs with 8 inodes is filled with empty files until creating one fails with ENOSPC. The
    // bound of 100 catches a mount that ignored nr_inodes. With no inode left, the sink is refused
    // at creation rather than writing over data.sql in place.
    const auto mount = TestMount::tmpfs("size=1m,nr_inodes=8", whyNot);
    if (!mount)
        GTEST_SKIP() << whyNot;
    writeFile(mount->path("data.sql"), "earlier");
    for (int i = 0;; ++i) {
        const int fd = open(mount->path("filler" + std::to_string(i)).c_str(),
                            O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) {
            ASSERT_EQ(errno, ENOSPC);
            break;
        }
        close(fd);
        ASSERT_LT(i, 100) << "the tmpfs has more inodes than asked for";
    }
    EXPECT_THROW(FileSink{mount->path("data.sql")}, CreateFailed);
    EXPECT_EQ(readFile(mount->path("data.sql")), "earlier");
}

// Sets inode flags (chattr) on a file while it lives, where the file system and the process
// allow them; cleared again, so that the file can be removed.
class InodeFlags final {
public:
    // The file is opened read-only, which is enough for the ioctl. set_ is true only when both the
    // open and the flag change succeed.
    InodeFlags(const std::string& path, int flags) : fd_(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        set_ = fd_ >= 0 && ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0;
    }
    // Clearing all flags lets TearDown remove the file. Nothing was changed when set_ is false.
    ~InodeFlags() {
        int none = 0;
        if (set_)
            ioctl(fd_, FS_IOC_SETFLAGS, &none);
        if (fd_ >= 0)
            close(fd_);
    }
    InodeFlags(const InodeFlags&) = delete;
    InodeFlags& operator=(const InodeFlags&) = delete;
    bool set() const { return set_; }

private:
    int fd_;
    bool set_ = false;
};

class UnreplaceableTest : public FileSinkTest, public ::testing::WithParamInterface<int> {};

// Neither flag lets the file be written over or renamed over. The sink must fail at construction,
// leave the text and leave no temporary file.
TEST_P(UnreplaceableTest, AnImmutableOrAppendOnlyTargetIsRefusedBeforeAnyByte) {
    writeFile(path("data.sql"), "earlier");
    const InodeFlags flags(path("data.sql"), GetParam());
    if (!flags.set())
        GTEST_SKIP() << "the file system or the process cannot set inode flags here";
    EXPECT_THROW(FileSink{path("data.sql")}, CreateFailed);
    EXPECT_EQ(readFile(path("data.sql")), "earlier");
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{"data.sql"});
}

INSTANTIATE_TEST_SUITE_P(Flags, UnreplaceableTest,
                         ::testing::Values(FS_IMMUTABLE_FL, FS_APPEND_FL));

// exFAT refuses ":" and "?" in names; the rename at the end would fail after the whole build.
TEST_F(FileSinkTest, ANameTheFileSystemRefusesIsRefusedBeforeAnyByte) {
    std::string whyNot;
    // An 8 MiB exFAT image mounted through FUSE; the test skips where it cannot be made.
    const auto mount = TestMount::image("mkfs.exfat", "8M", whyNot, "mount -o loop -t exfat-fuse");
    if (!mount)
        GTEST_SKIP() << whyNot;
    EXPECT_THROW(FileSink{mount->path("a:b?.sql")}, CreateFailed);
    // The refusal leaves the mount empty. A name exFAT accepts is then written normally.
    EXPECT_TRUE(fs::is_empty(mount->folder())) << "no temporary or probe file is left";
    FileSink good(mount->path("good.sql"));
    writeChunks(good, threeChunks);
    good.commit();
    EXPECT_EQ(readFile(mount->path("good.sql")), threeChunksText);
}

// The folder is renamed between writes. The text ends in the renamed folder, and nothing is
// created again under the old name.
TEST_F(FileSinkTest, AFolderRenamedDuringTheExportGetsTheFileInItsNewPlace) {
    fs::create_directory(path("before"));
    writeFile(path("before/data.sql"), "earlier");
    FileSink sink(path("before/data.sql"));
    sink.write(threeChunks[0]);
    fs::rename(path("before"), path("after"));
    sink.write(threeChunks[1]);
    sink.write(threeChunks[2]);
    sink.commit();
    EXPECT_EQ(readFile(path("after/data.sql")), threeChunksText);
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{"after"});
    EXPECT_EQ(filesInFolder("after"), std::vector<std::string>{"data.sql"});
}

// ---- Free space kept ------------------------------------------------------------------------

TEST(KeptFreeBytes, AGibibyteOrFivePercentOfASmallerFileSystem) {
    constexpr std::uint64_t mebibyte = std::uint64_t{1} << 20;
    // 5% of the size, capped at 1 GiB. 100 MiB keeps 5 MiB and 900 MiB keeps 45 MiB. 20 GiB is
    // where 5% reaches exactly 1024 MiB, and 2^50 bytes is capped there. An empty size keeps 0.
    const std::map<std::uint64_t, std::uint64_t> cases = {
        {0, 0},
        {100 * mebibyte, 5 * mebibyte},
        {900 * mebibyte, 45 * mebibyte},
        {20 * 1024 * mebibyte, 1024 * mebibyte},
        {std::uint64_t{1} << 50, 1024 * mebibyte},
    };
    for (const auto& [size, kept] : cases)
        EXPECT_EQ(keptFreeBytes(size), kept) << size;
}

TEST_F(FileSinkTest, ASmallFileSystemTakesASmallExportButNotOneThatWouldFillIt) {
    std::string whyNot;
    const auto mount = TestMount::tmpfs("size=64m", whyNot);
    if (!mount)
        GTEST_SKIP() << whyNot;
    FileSink sink(mount->path("data.sql"));
    EXPECT_NO_THROW(sink.expectBytes(300));
    struct statvfs fileSystem {};
    ASSERT_EQ(statvfs(mount->folder().c_str(), &fileSystem), 0);
    const std::uint64_t free = std::uint64_t{fileSystem.f_bavail} * fileSystem.f_frsize;
    // f_blocks × f_frsize / 20 is 5% of the 64 MiB tmpfs, about 3.2 MiB. The two estimates lie one
    // page on either side of that limit.
    const std::uint64_t kept = std::uint64_t{fileSystem.f_blocks} * fileSystem.f_frsize / 20;
    EXPECT_NO_THROW(sink.expectBytes(free - kept - 4096));
    EXPECT_THROW(sink.expectBytes(free - kept + 4096), NotEnoughDiskSpace);
}

// ---- Storage that stops answering -----------------------------------------------------------

// Freezes a file system (as fsfreeze does) while it lives: every write to it waits.
class Frozen final {
public:
    explicit Frozen(const std::string& folder) : fd_(open(folder.c_str(), O_RDONLY | O_CLOEXEC)) {
        // frozen_ is true only when the folder opened and the freeze succeeded, which usually
        // needs root.
        frozen_ = fd_ >= 0 && ioctl(fd_, FIFREEZE, 0) == 0;
    }
    ~Frozen() { thaw(); }
    Frozen(const Frozen&) = delete;
    Frozen& operator=(const Frozen&) = delete;
    bool frozen() const { return frozen_; }
    // thaw can run twice: after the first call frozen_ is false and fd_ is -1, so the destructor
    // does nothing more.
    void thaw() {
        if (frozen_)
            ioctl(fd_, FITHAW, 0);
        frozen_ = false;
        if (fd_ >= 0)
            close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
    bool frozen_ = false;
};

// Polls for up to ten seconds.
template <class Condition> bool eventually(Condition condition) {
    // 1000 rounds of 10 ms make ten seconds. The last check is returned, so a condition that turns
    // true at the end still counts.
    for (int i = 0; i < 1000 && !condition(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return condition();
}

TEST_F(FileSinkTest, ASinkOnFrozenStorageGoesAtOnceAndItsWriterCleansUpOnceItAnswers) {
    std::string whyNot;
    const auto mount = TestMount::image("mkfs.ext4 -q", "64M", whyNot);
    if (!mount)
        GTEST_SKIP() << whyNot;
    const std::string target = mount->path("data.sql");
    writeFile(target, "earlier");
    // The sink is made before the freeze, so its setup on disk is done first. The 3 MiB write then
    // blocks on the frozen storage, and the 100 ms let the writer reach it.
    auto sink = std::make_unique<FileSink>(target, 1);
    Frozen frozen(mount->folder());
    if (!frozen.frozen())
        GTEST_SKIP() << "this file system cannot be frozen here";
    // More than the writer gathers before its first write, which then waits for the thaw.
    sink->write(std::string(3 << 20, 'x'));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Destroying the sink must finish within 5 s even though its writer is blocked. The writer is
    // still pending for target, but not for an unrelated path.
    auto gone = std::async(std::launch::async, [&sink] { sink.reset(); });
    ASSERT_EQ(gone.wait_for(std::chrono::seconds(5)), std::future_status::ready)
        << "the sink waited for the frozen storage";
    EXPECT_TRUE(fileWriterPending(target));
    EXPECT_FALSE(fileWriterPending(path("data.sql")));

    // After the thaw the writer finishes and cleans up. Without commit the text stays "earlier",
    // and only data.sql and the file system's lost+found remain.
    frozen.thaw();
    EXPECT_TRUE(eventually([&] { return !fileWriterPending(target); }));
    EXPECT_EQ(readFile(target), "earlier");
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(mount->folder()))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"data.sql", "lost+found"}));
}

// The replaced file's blocks are freed once the sink goes, after the export has ended, not in the
// rename that commits the new file.
TEST_F(FileSinkTest, TheReplacedFileIsLetGoOfOnlyOnceTheSinkGoes) {
    writeFile(path("data.sql"), "earlier");
    // Linux shows an unlinked file that is still open as its path followed by " (deleted)" in
    // /proc/self/fd.
    const auto replacedStillOpen = [] {
        for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
            std::error_code error;
            const std::string target = fs::read_symlink(entry.path(), error).string();
            if (target.find("data.sql (deleted)") != std::string::npos)
                return true;
        }
        return false;
    };
    {
        FileSink sink(path("data.sql"));
        writeChunks(sink, threeChunks);
        sink.commit();
        EXPECT_EQ(readFile(path("data.sql")), threeChunksText);
        // After commit the old data.sql is gone from the folder but still open. After the sink
        // goes, it is closed within the ten seconds of eventually.
        EXPECT_TRUE(replacedStillOpen());
    }
    EXPECT_TRUE(eventually([&] { return !replacedStillOpen(); }));
}

// Without a writer thread nothing can be written: the sink is refused at once, its temporary file
// is gone, and an earlier file stays as it was.
TEST_F(FileSinkTest, WithoutAWriterThreadNothingIsLeftAndTheEarlierFileIsKept) {
    writeFile(path("earlier.sql"), "earlier");
    // While none lives, creating a sink throws ThreadsUnavailable, both for a new name and for one
    // that would replace earlier.sql. Neither attempt leaves a file, and earlier.sql keeps its
    // text.
    const ScopedThreadStarts none(0);
    EXPECT_THROW(FileSink{path("new.sql")}, ThreadsUnavailable);
    EXPECT_THROW(FileSink{path("earlier.sql")}, ThreadsUnavailable);
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{"earlier.sql"});
    EXPECT_EQ(readFile(path("earlier.sql")), "earlier");
}

} // namespace
} // namespace rowsmith
