#include "engine/filesink.h"

#include "core/exportprogress.h"
#include "core/filedescriptor.h"
#include "engine/filewriter.h"
#include "engine/threadstart.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <fcntl.h>
#include <functional>
#include <linux/fs.h>
#include <mutex>
#include <optional>
#include <poll.h>
#include <random>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace rowsmith {

namespace {

// How long the writer sleeps between two looks at a FIFO without reader or a full pipe, and how
// long a wait for the writer lasts before it looks at the build's stop flag.
constexpr int retryMilliseconds = 20;
constexpr auto queueWait = std::chrono::milliseconds(retryMilliseconds);

// How long a sink that goes waits for its writer to end before leaving it to end on its own: long
// enough for removing a small temporary file on a file system that answers, short enough that a
// window waiting for it stays responsive. Files of more bytes than quicklyFreedBytes in all (the
// temporary file and the file it replaced) take the file system a while to free; their writer is
// left to end on its own at once.
constexpr auto writerEndWait = std::chrono::milliseconds(200);
constexpr std::uint64_t quicklyFreedBytes = std::uint64_t{64} << 20;

// What a file export leaves free on its file system at most: 1 GiB; and at least 5 %.
constexpr std::uint64_t mostKeptFreeBytes = std::uint64_t{1} << 30;
constexpr std::uint64_t keptFreeShare = 20;

// Links are followed at most this often, as the system does, before a path counts as a loop.
constexpr int maxLinkHops = 40;

// The file a link points to, so that the file is replaced, or created in its own folder, and the
// link kept; the path itself when it is no link.
std::string resolved(const std::string& path) {
    char real[PATH_MAX];
    if (realpath(path.c_str(), real))
        return real;
    std::string name = path;
    for (int hop = 0; hop < maxLinkHops; ++hop) {
        char target[PATH_MAX];
        const ssize_t length = readlink(name.c_str(), target, sizeof target);
        if (length < 0)
            return name;
        const std::string next(target, static_cast<std::size_t>(length));
        name = next.starts_with('/') ? next : folderOf(name) + next;
    }
    return name;
}

// Retries a call that a signal interrupted.
template <class Call> auto retried(Call call) {
    for (;;) {
        const auto result = call();
        if (result >= 0 || errno != EINTR)
            return result;
    }
}

// The inode flags of the file at path (FS_IMMUTABLE_FL, FS_APPEND_FL, ...); 0 where the file
// system keeps none or the file cannot be opened.
int inodeFlags(const std::string& path, int openFlags) {
    const FileDescriptor file(
        retried([&] { return open(path.c_str(), openFlags | O_NONBLOCK | O_CLOEXEC); }));
    int flags = 0;
    if (file.get() < 0 || ioctl(file.get(), FS_IOC_GETFLAGS, &flags) != 0)
        return 0;
    return flags;
}

constexpr int unreplaceableFlags = FS_IMMUTABLE_FL | FS_APPEND_FL;

// Whether a file renamed into target's folder may take the place of target: in a sticky folder
// only the owner of target or of the folder may remove it, or root; in an append-only folder no
// entry may be removed or replaced at all.
bool mayTakePlaceOf(const std::string& target) {
    struct stat file {};
    struct stat folder {};
    const std::string folderName = folderOf(target).empty() ? "." : folderOf(target);
    if ((inodeFlags(folderName, O_RDONLY | O_DIRECTORY) & FS_APPEND_FL) != 0)
        return false;
    if (stat(target.c_str(), &file) != 0)
        return true;
    if (stat(folderName.c_str(), &folder) != 0)
        return false;
    const uid_t user = geteuid();
    return (folder.st_mode & S_ISVTX) == 0 || user == 0 || user == file.st_uid ||
           user == folder.st_uid;
}

// Whether the folder's refusal to create a file is one of rights, where writing an existing file in
// place may still be allowed; any other (no room, no inodes, too many open files, an input/output
// error) refuses the export.
bool refusedForLackOfRights(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

// Copies one extended attribute of the file at from to the file fd, where both allow it.
void copyExtendedAttribute(const std::string& from, const char* name, int fd) {
    const ssize_t size = getxattr(from.c_str(), name, nullptr, 0);
    if (size < 0)
        return;
    std::string value(static_cast<std::size_t>(size), '\0');
    const ssize_t read = getxattr(from.c_str(), name, value.data(), value.size());
    if (read >= 0)
        fsetxattr(fd, name, value.data(), static_cast<std::size_t>(read), 0);
}

// Gives the file fd every extended attribute of the file at from, its access lists among them,
// as far as the file systems and the process's rights allow.
void copyExtendedAttributes(const std::string& from, int fd) {
    const ssize_t size = listxattr(from.c_str(), nullptr, 0);
    if (size <= 0)
        return;
    std::string names(static_cast<std::size_t>(size), '\0');
    const ssize_t listed = listxattr(from.c_str(), names.data(), names.size());
    if (listed <= 0)
        return;
    names.resize(static_cast<std::size_t>(listed));
    // The names follow each other, each ended by a zero byte.
    for (std::size_t at = 0; at < names.size(); at = names.find('\0', at) + 1)
        copyExtendedAttribute(from, names.c_str() + at, fd);
}

// Gives the file fd the owner and group of the replaced file as far as the process may set them.
void takeOverOwner(int fd, const struct stat& replaced) {
    if (fchown(fd, replaced.st_uid, replaced.st_gid) != 0 && fchown(fd, -1, replaced.st_gid) != 0)
        return; // the process may not set them: the file stays the process's own
}

// Gives the file fd the owner, group, extended attributes and permission bits of the replaced
// file, as far as they can be set, in this order: a change of owner drops set-ID bits and file
// capabilities set before it.
void takeOverAttributes(int fd, const std::string& replacedPath, const struct stat& replaced) {
    takeOverOwner(fd, replaced);
    copyExtendedAttributes(replacedPath, fd);
    fchmod(fd, replaced.st_mode & 07777);
}

bool waitUntilWritable(int fd) {
    pollfd poll{fd, POLLOUT, 0};
    return ::poll(&poll, 1, retryMilliseconds) >= 0 || errno == EINTR;
}

// Drops the SIGPIPE that a write into a FIFO without reader leaves pending on this thread.
void discardBrokenPipeSignal() {
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    const timespec none{0, 0};
    sigtimedwait(&pipe, nullptr, &none);
}

void blockBrokenPipeSignal() {
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
}

// Ends the process that removes the temporary files of stuck writers; only calls that are safe
// after a fork of a process with threads.
[[noreturn]] void removeAndEnd(const std::vector<std::pair<int, const char*>>& files) {
    setsid();
    // Nothing else of the program's stays open, so that its window and connections go with it.
    unsigned from = 0;
    for (const auto& [folder, name] : files) {
        const auto kept = static_cast<unsigned>(folder);
        if (kept > from)
            close_range(from, kept - 1, 0);
        from = std::max(from, kept + 1);
    }
    close_range(from, ~0u, 0);
    for (const auto& [folder, name] : files)
        unlinkat(folder, name, 0);
    _exit(0);
}

} // namespace

// The writer thread of a file sink and everything it shares with the building threads. The sink
// and the thread own it together, so that the thread may outlive the sink.
class SinkWriter final : public std::enable_shared_from_this<SinkWriter> {
public:
    SinkWriter(const std::string& path, std::size_t queuedChunks);
    SinkWriter(const SinkWriter&) = delete;
    SinkWriter& operator=(const SinkWriter&) = delete;

    void start();
    // For the sink that goes: the writer gives up unless it has committed, and is waited for a
    // moment, then left to end on its own.
    void leave();
    // The writer stops at its next chance, leaving the earlier file.
    void giveUp();
    bool isFor(const std::string& path) const { return path == requested_ || path == target_; }
    // The folder and the name of the temporary file, while there is one; for removing it after a
    // fork, where no lock may be taken.
    std::optional<std::pair<int, const char*>> temporaryFile() const;

    void expectBytes(std::uint64_t estimate);
    void write(std::string_view chunk);
    void take(std::string& chunk);
    void commit();
    void watchStop(const std::atomic<bool>& stop) { stop_ = &stop; }

private:
    void openFolder();
    void openFile();
    int createTemporaryFile();
    void tryTargetName();
    void openInPlace();
    void openStream();
    void closeAndRemove();

    void run();
    bool writeEverything();
    bool putInPlace(std::optional<FileWriter>& file);
    void holdReplacedFile();
    void letGoOfReplacedFile();
    bool waitForReader();
    bool writeToStream(const std::string& chunk);
    std::string nextChunk(bool& last);
    bool givingUp();
    bool emptyInPlace();
    void fail();

    void waitUntil(const std::function<bool()>& ready);
    void waitForRoom(std::unique_lock<std::mutex>& lock);
    void throwIfStopped() const;
    std::string spareBuffer();

    const std::string requested_;
    const std::string target_;
    FileDescriptor folder_;
    FileDescriptor replaced_; // the file the temporary file replaced, until the sink goes
    std::string name_;        // of the target in its folder
    std::string temporary_;   // the temporary file's name in the folder; empty without one
    bool stream_ = false;
    bool inPlace_ = false;
    bool emptied_ = false; // by the writer thread only
    int fd_ = -1;          // the writer thread's once it runs
    const std::size_t queuedChunks_;

    const std::atomic<bool>* stop_ = nullptr;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> queue_;
    std::vector<std::string> spare_;
    bool closed_ = false;   // no more chunks come
    bool stopping_ = false; // the writer gives up
    bool failed_ = false;
    bool committed_ = false;
    bool ended_ = false; // the writer has closed and cleaned up
    // What the file system frees once the writer has ended: the bytes written, and those of the
    // replaced file.
    std::uint64_t bytesToFree_ = 0;
    std::thread thread_;
};

namespace {

// Every writer thread that runs, so that the end of the program can stop them and wait for them.
// Never destroyed: writers may still run while the program's static objects go.
class RunningWriters final {
public:
    void add(SinkWriter* writer) {
        const std::lock_guard lock(mutex_);
        writers_.push_back(writer);
    }
    void remove(SinkWriter* writer) {
        {
            const std::lock_guard lock(mutex_);
            std::erase(writers_, writer);
        }
        changed_.notify_all();
    }
    bool anyFor(const std::string& path) const {
        const std::lock_guard lock(mutex_);
        return std::any_of(writers_.begin(), writers_.end(),
                           [&](const SinkWriter* writer) { return writer->isFor(path); });
    }
    void end(std::chrono::milliseconds grace) {
        std::unique_lock lock(mutex_);
        for (SinkWriter* writer : writers_)
            writer->giveUp();
        if (changed_.wait_for(lock, grace, [this] { return writers_.empty(); }))
            return;
        handOverTemporaryFiles();
    }

private:
    // The caller holds the lock, so the writers stay.
    void handOverTemporaryFiles() {
        std::vector<std::pair<int, const char*>> files;
        for (const SinkWriter* writer : writers_) {
            if (const auto file = writer->temporaryFile())
                files.push_back(*file);
        }
        std::sort(files.begin(), files.end());
        if (!files.empty() && fork() == 0)
            removeAndEnd(files);
    }

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<SinkWriter*> writers_;
};

RunningWriters& runningWriters() {
    static auto* writers = new RunningWriters;
    return *writers;
}

} // namespace

std::string folderOf(const std::string& path) {
    const auto separator = path.rfind('/');
    return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

TargetKind targetKind(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0)
        return errno == ENOENT ? TargetKind::NewFile : TargetKind::Unwritable;
    if (S_ISREG(status.st_mode))
        return TargetKind::ExistingFile;
    if (S_ISFIFO(status.st_mode) || S_ISCHR(status.st_mode))
        return TargetKind::Stream;
    return TargetKind::Unwritable;
}

std::uint64_t keptFreeBytes(std::uint64_t fileSystemBytes) {
    return std::min(mostKeptFreeBytes, fileSystemBytes / keptFreeShare);
}

SinkWriter::SinkWriter(const std::string& path, std::size_t queuedChunks)
    : requested_(path), target_(resolved(path)), queuedChunks_(queuedChunks) {
    switch (targetKind(target_)) {
    case TargetKind::NewFile:
    case TargetKind::ExistingFile:
        openFile();
        break;
    case TargetKind::Stream:
        openStream();
        break;
    case TargetKind::Unwritable:
        throw CreateFailed();
    }
}

void SinkWriter::start() {
    runningWriters().add(this);
    try {
        thread_ = startThread([self = shared_from_this()] { self->run(); });
    } catch (const std::system_error&) {
        runningWriters().remove(this);
        // Without a writer nothing can be written, and nothing may stay behind.
        closeAndRemove();
        throw ThreadsUnavailable();
    }
}

void SinkWriter::leave() {
    giveUp();
    std::unique_lock lock(mutex_);
    const auto wait =
        bytesToFree_ < quicklyFreedBytes ? writerEndWait : std::chrono::milliseconds(0);
    const bool ended = changed_.wait_for(lock, wait, [this] { return ended_; });
    lock.unlock();
    if (ended)
        thread_.join();
    else
        thread_.detach();
}

void SinkWriter::giveUp() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
}

std::optional<std::pair<int, const char*>> SinkWriter::temporaryFile() const {
    if (temporary_.empty())
        return std::nullopt;
    return std::pair{folder_.get(), temporary_.c_str()};
}

// The folder is held by a handle of its own, so that it may be renamed or moved during the export.
void SinkWriter::openFolder() {
    const std::string folder = folderOf(target_);
    folder_.hold(retried([&] {
        return open(folder.empty() ? "." : folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    }));
    if (folder_.get() < 0)
        throw CreateFailed();
    name_ = target_.substr(folder.size());
}

// A temporary file that takes the target's place on commit where the folder allows both;
// otherwise, where only rights are missing, the existing target itself, where it may be written.
void SinkWriter::openFile() {
    openFolder();
    if ((inodeFlags(target_, O_RDONLY) & unreplaceableFlags) != 0)
        throw CreateFailed();
    if (!mayTakePlaceOf(target_))
        return openInPlace();
    if (const int error = createTemporaryFile(); error != 0) {
        if (!refusedForLackOfRights(error))
            throw CreateFailed();
        return openInPlace();
    }
    try {
        tryTargetName();
    } catch (const CreateFailed&) {
        closeAndRemove();
        throw;
    }
}

// Creates the temporary file with a short hidden name nobody else has, so that its name fits
// wherever the target's does, and gives it the attributes of the file it replaces; 0, or the
// error that refused it.
int SinkWriter::createTemporaryFile() {
    static constexpr char letters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device seed;
    std::minstd_rand random(seed());
    std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = ".rowsmith-";
        for (int i = 0; i < 6; ++i)
            name += letters[pick(random)];
        fd_ = retried([&] {
            return openat(folder_.get(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                          0666);
        });
        if (fd_ >= 0) {
            temporary_ = std::move(name);
            struct stat replaced {};
            if (stat(target_.c_str(), &replaced) == 0)
                takeOverAttributes(fd_, target_, replaced);
            return 0;
        }
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

// A new target's name is tried before any byte is written: a file system that refuses it (such as
// "a:b?.sql" on FAT) would otherwise refuse the rename only after the whole build.
void SinkWriter::tryTargetName() {
    const int probe = retried([&] {
        return openat(folder_.get(), name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    });
    if (probe < 0) {
        if (errno == EEXIST)
            return; // there is a file by that name: the name is good
        throw CreateFailed();
    }
    close(probe);
    unlinkat(folder_.get(), name_.c_str(), 0);
}

// Opens the existing file without emptying it: that waits for the first bytes of the text.
void SinkWriter::openInPlace() {
    inPlace_ = true;
    fd_ = retried([&] { return openat(folder_.get(), name_.c_str(), O_WRONLY | O_CLOEXEC); });
    if (fd_ < 0)
        throw CreateFailed();
}

// Opens without blocking: a FIFO without reader fails with ENXIO, and the writer thread tries again
// until a reader comes or the export ends. Any other failure, of a device too, is final.
void SinkWriter::openStream() {
    stream_ = true;
    fd_ = open(target_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat status {};
    const bool fifoWithoutReader = fd_ < 0 && errno == ENXIO &&
                                   stat(target_.c_str(), &status) == 0 && S_ISFIFO(status.st_mode);
    if (fd_ < 0 && !fifoWithoutReader)
        throw CreateFailed();
}

// Closes the file and removes the temporary file unless it has taken the target's place.
void SinkWriter::closeAndRemove() {
    if (fd_ >= 0)
        close(fd_);
    fd_ = -1;
    if (!committed_ && !temporary_.empty())
        unlinkat(folder_.get(), temporary_.c_str(), 0);
}

void SinkWriter::expectBytes(std::uint64_t estimate) {
    struct statvfs fileSystem {};
    if (stream_ || fstatvfs(folder_.get(), &fileSystem) != 0)
        return;
    // A text that would leave the file system all but full is refused: other programs need room
    // too while the export runs.
    const std::uint64_t free = std::uint64_t{fileSystem.f_bavail} * fileSystem.f_frsize;
    const std::uint64_t size = std::uint64_t{fileSystem.f_blocks} * fileSystem.f_frsize;
    if (estimate > free || free - estimate < keptFreeBytes(size))
        throw NotEnoughDiskSpace();
}

// Waits while the queue is full; throws WriteFailed once the writer has failed.
void SinkWriter::waitForRoom(std::unique_lock<std::mutex>& lock) {
    while (queue_.size() >= queuedChunks_ && !failed_) {
        if (changed_.wait_for(lock, queueWait) == std::cv_status::timeout)
            throwIfStopped();
    }
    if (failed_)
        throw WriteFailed();
}

// A buffer the writer is done with, or a new one; the caller holds the lock.
std::string SinkWriter::spareBuffer() {
    if (spare_.empty())
        return {};
    std::string buffer = std::move(spare_.back());
    spare_.pop_back();
    return buffer;
}

void SinkWriter::write(std::string_view chunk) {
    std::unique_lock lock(mutex_);
    waitForRoom(lock);
    std::string buffer = spareBuffer();
    buffer.assign(chunk);
    queue_.push_back(std::move(buffer));
    lock.unlock();
    changed_.notify_all();
}

void SinkWriter::take(std::string& chunk) {
    std::unique_lock lock(mutex_);
    waitForRoom(lock);
    queue_.push_back(std::move(chunk));
    chunk = spareBuffer();
    lock.unlock();
    changed_.notify_all();
}

void SinkWriter::commit() {
    {
        const std::lock_guard lock(mutex_);
        closed_ = true;
    }
    changed_.notify_all();
    waitUntil([this] { return committed_ || failed_; });
    if (failed_)
        throw WriteFailed();
}

// Waits on the writer thread, as long as the build is not stopped.
void SinkWriter::waitUntil(const std::function<bool()>& ready) {
    std::unique_lock lock(mutex_);
    while (!ready()) {
        if (changed_.wait_for(lock, queueWait) == std::cv_status::timeout)
            throwIfStopped();
    }
}

void SinkWriter::throwIfStopped() const {
    if (stop_ && stop_->load())
        throw ExportCancelled();
}

// The file that the temporary file replaces stays open until the sink goes, so that the rename
// only takes its name, and the file system frees its blocks (which takes a while for a large file)
// after the export has ended, on this thread.
void SinkWriter::holdReplacedFile() {
    replaced_.hold(retried([&] {
        return openat(folder_.get(), name_.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    }));
    struct stat replaced {};
    if (replaced_.get() >= 0 && fstat(replaced_.get(), &replaced) == 0) {
        const std::lock_guard lock(mutex_);
        bytesToFree_ += static_cast<std::uint64_t>(replaced.st_size);
    }
}

void SinkWriter::letGoOfReplacedFile() {
    if (replaced_.get() < 0)
        return;
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return stopping_; });
    }
    replaced_.close();
}

void SinkWriter::run() {
    blockBrokenPipeSignal();
    if (!writeEverything())
        fail();
    closeAndRemove();
    letGoOfReplacedFile();
    {
        const std::lock_guard lock(mutex_);
        ended_ = true;
    }
    changed_.notify_all();
    runningWriters().remove(this);
}

// Writes the chunks as they come and, once the last has come, puts the file in place; false when
// that fails or the writer gives up first.
bool SinkWriter::writeEverything() {
    if (fd_ < 0 && !waitForReader())
        return false;
    std::optional<FileWriter> file;
    if (!stream_)
        file.emplace(fd_);
    for (;;) {
        bool last = false;
        std::string chunk = nextChunk(last);
        if (last)
            break;
        if (!emptyInPlace() || !(file ? file->write(chunk) : writeToStream(chunk)))
            return false;
        const std::lock_guard lock(mutex_);
        bytesToFree_ += chunk.size();
        spare_.push_back(std::move(chunk));
        changed_.notify_all();
    }
    return !givingUp() && putInPlace(file);
}

// Puts every byte on disk, then the temporary file in the target's place, unless the writer gives
// up meanwhile.
bool SinkWriter::putInPlace(std::optional<FileWriter>& file) {
    if (file && !(file->finish() && fsync(fd_) == 0))
        return false;
    if (!emptyInPlace())
        return false;
    const int fd = std::exchange(fd_, -1);
    if (close(fd) != 0 && !stream_)
        return false;
    if (givingUp())
        return false;
    if (!temporary_.empty()) {
        holdReplacedFile();
        if (renameat(folder_.get(), temporary_.c_str(), folder_.get(), name_.c_str()) != 0)
            return false;
    }
    {
        const std::lock_guard lock(mutex_);
        committed_ = true;
    }
    changed_.notify_all();
    return true;
}

bool SinkWriter::givingUp() {
    const std::lock_guard lock(mutex_);
    return stopping_;
}

// Tries to open the FIFO until it has a reader; false when the export ends first or the FIFO
// cannot be opened at all.
bool SinkWriter::waitForReader() {
    std::unique_lock lock(mutex_);
    for (;;) {
        const int fd = open(target_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            fd_ = fd;
            return true;
        }
        if (errno != ENXIO)
            return false;
        if (changed_.wait_for(lock, queueWait, [this] { return stopping_; }))
            return false;
    }
}

// The next chunk of the queue; last is set when there is none and none will come, or when the
// writer must stop.
std::string SinkWriter::nextChunk(bool& last) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !queue_.empty() || closed_ || stopping_; });
    last = stopping_ || queue_.empty();
    if (last)
        return {};
    std::string chunk = std::move(queue_.front());
    queue_.pop_front();
    changed_.notify_all();
    return chunk;
}

// Writes every byte; waits while a FIFO or device is full, and gives up when the export stops.
bool SinkWriter::writeToStream(const std::string& chunk) {
    std::size_t done = 0;
    while (done < chunk.size()) {
        const ssize_t written = ::write(fd_, chunk.data() + done, chunk.size() - done);
        if (written > 0) {
            done += static_cast<std::size_t>(written);
            continue;
        }
        if (written < 0 && errno == EPIPE)
            discardBrokenPipeSignal();
        if (written < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        if (!waitUntilWritable(fd_) || givingUp())
            return false;
    }
    return true;
}

// Empties a file written in place once, when its first bytes come or, for an empty text, on
// commit: an export that ends before leaves the file as it was.
bool SinkWriter::emptyInPlace() {
    if (!inPlace_ || emptied_)
        return true;
    emptied_ = true;
    return ftruncate(fd_, 0) == 0;
}

void SinkWriter::fail() {
    {
        const std::lock_guard lock(mutex_);
        failed_ = true;
    }
    changed_.notify_all();
}

FileSink::FileSink(const std::string& path, std::size_t queuedChunks)
    : writer_(std::make_shared<SinkWriter>(path, queuedChunks)) {
    writer_->start();
}

FileSink::~FileSink() {
    writer_->leave();
}

void FileSink::expectBytes(std::uint64_t estimate) {
    writer_->expectBytes(estimate);
}

void FileSink::write(std::string_view chunk) {
    writer_->write(chunk);
}

void FileSink::take(std::string& chunk) {
    writer_->take(chunk);
}

void FileSink::commit() {
    writer_->commit();
}

void FileSink::watchStop(const std::atomic<bool>& stop) {
    writer_->watchStop(stop);
}

bool fileWriterPending(const std::string& path) {
    return runningWriters().anyFor(path);
}

void endFileWriters(std::chrono::milliseconds grace) {
    runningWriters().end(grace);
}

void endBySignal(int number) {
    endFileWriters(writersGraceAtEnd);
    std::signal(number, SIG_DFL);
    sigset_t signal;
    sigemptyset(&signal);
    sigaddset(&signal, number);
    pthread_sigmask(SIG_UNBLOCK, &signal, nullptr);
    std::raise(number);
    std::_Exit(128 + number);
}

} // namespace rowsmith
