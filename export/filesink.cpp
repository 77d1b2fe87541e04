#include "export/filesink.h"

#include "core/exportprogress.h"
#include "export/filewriter.h"
#include "export/threadstart.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <random>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <system_error>
#include <unistd.h>

namespace rowsmith {

namespace {

// How long the writer sleeps between two looks at a FIFO without reader or a full pipe, and how
// long a wait for the writer lasts before it looks at the build's stop flag.
constexpr int retryMilliseconds = 20;
constexpr auto queueWait = std::chrono::milliseconds(retryMilliseconds);

// What a file export leaves free on its file system at least: 1 GiB.
constexpr std::uint64_t keptFreeBytes = std::uint64_t{1} << 30;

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

// A new file in folder, opened for writing, with a short hidden name nobody else has, so that its
// name fits wherever the target's does; -1 when none can be created.
int createIn(const std::string& folder, std::string& name) {
    static constexpr char letters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device seed;
    std::minstd_rand random(seed());
    std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = folder + ".rowsmith-";
        for (int i = 0; i < 6; ++i)
            name += letters[pick(random)];
        const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Whether a file renamed into target's folder may take the place of target: in a sticky folder
// only the owner of target or of the folder may remove it, or root.
bool mayTakePlaceOf(const std::string& target) {
    struct stat file {};
    struct stat folder {};
    if (stat(target.c_str(), &file) != 0)
        return true;
    const std::string folderName = folderOf(target);
    if (stat(folderName.empty() ? "." : folderName.c_str(), &folder) != 0)
        return false;
    const uid_t user = geteuid();
    return (folder.st_mode & S_ISVTX) == 0 || user == 0 || user == file.st_uid ||
           user == folder.st_uid;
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

FileSink::FileSink(const std::string& path, std::size_t queuedChunks)
    : target_(resolved(path)), queuedChunks_(queuedChunks) {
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
    try {
        writer_ = startThread([this] { runWriter(); });
    } catch (const std::system_error&) {
        // Without a writer nothing can be written, and nothing may stay behind.
        closeAndRemoveUnlessCommitted();
        throw ThreadsUnavailable();
    }
}

FileSink::~FileSink() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (writer_.joinable())
        writer_.join();
    closeAndRemoveUnlessCommitted();
}

void FileSink::closeAndRemoveUnlessCommitted() {
    if (fd_ >= 0)
        close(fd_);
    fd_ = -1;
    if (!committed_ && !temporary_.empty())
        unlink(temporary_.c_str());
}

// A temporary file that takes the target's place on commit where the folder allows both;
// otherwise the existing target itself, where it may be written.
void FileSink::openFile() {
    if (!mayTakePlaceOf(target_) || !createTemporaryFile())
        openInPlace();
}

bool FileSink::createTemporaryFile() {
    struct stat replaced {};
    const bool replacing = stat(target_.c_str(), &replaced) == 0;
    fd_ = createIn(folderOf(target_), temporary_);
    if (fd_ < 0) {
        temporary_.clear();
        return false;
    }
    if (replacing)
        takeOverAttributes(fd_, target_, replaced);
    return true;
}

// Opens the existing file without emptying it: that waits for the first bytes of the text.
void FileSink::openInPlace() {
    inPlace_ = true;
    fd_ = open(target_.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd_ < 0)
        throw CreateFailed();
}

// Opens without blocking: a FIFO without reader fails with ENXIO, and the writer thread tries again
// until a reader comes or the export ends. Any other failure, of a device too, is final.
void FileSink::openStream() {
    stream_ = true;
    fd_ = open(target_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat status {};
    const bool fifoWithoutReader = fd_ < 0 && errno == ENXIO &&
                                   stat(target_.c_str(), &status) == 0 && S_ISFIFO(status.st_mode);
    if (fd_ < 0 && !fifoWithoutReader)
        throw CreateFailed();
}

void FileSink::expectBytes(std::uint64_t estimate) {
    struct statvfs fileSystem {};
    if (stream_ || fstatvfs(fd_, &fileSystem) != 0)
        return;
    // A text that would leave the file system all but full is refused: other programs need room
    // too while the export runs.
    const std::uint64_t free = std::uint64_t{fileSystem.f_bavail} * fileSystem.f_frsize;
    if (estimate > free || free - estimate < keptFreeBytes)
        throw NotEnoughDiskSpace();
}

// Waits while the queue is full; throws WriteFailed once the writer has failed.
void FileSink::waitForRoom(std::unique_lock<std::mutex>& lock) {
    while (queue_.size() >= queuedChunks_ && !failed_) {
        if (changed_.wait_for(lock, queueWait) == std::cv_status::timeout)
            throwIfStopped();
    }
    if (failed_)
        throw WriteFailed();
}

// A buffer the writer is done with, or a new one; the caller holds the lock.
std::string FileSink::spareBuffer() {
    if (spare_.empty())
        return {};
    std::string buffer = std::move(spare_.back());
    spare_.pop_back();
    return buffer;
}

void FileSink::write(std::string_view chunk) {
    std::unique_lock lock(mutex_);
    waitForRoom(lock);
    std::string buffer = spareBuffer();
    buffer.assign(chunk);
    queue_.push_back(std::move(buffer));
    lock.unlock();
    changed_.notify_all();
}

void FileSink::take(std::string& chunk) {
    std::unique_lock lock(mutex_);
    waitForRoom(lock);
    queue_.push_back(std::move(chunk));
    chunk = spareBuffer();
    lock.unlock();
    changed_.notify_all();
}

void FileSink::commit() {
    {
        const std::lock_guard lock(mutex_);
        closed_ = true;
    }
    changed_.notify_all();
    waitUntil([this] { return finished_ || failed_; });
    writer_.join();
    if (failed_ || !emptyInPlace())
        throw WriteFailed();
    const int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0 && !stream_)
        throw WriteFailed();
    if (!temporary_.empty() && rename(temporary_.c_str(), target_.c_str()) != 0)
        throw WriteFailed();
    committed_ = true;
}

// Waits on the writer thread, as long as the build is not stopped.
void FileSink::waitUntil(const std::function<bool()>& ready) {
    std::unique_lock lock(mutex_);
    while (!ready()) {
        if (changed_.wait_for(lock, queueWait) == std::cv_status::timeout)
            throwIfStopped();
    }
}

void FileSink::watchStop(const std::atomic<bool>& stop) {
    stop_ = &stop;
}

void FileSink::throwIfStopped() const {
    if (stop_ && stop_->load())
        throw ExportCancelled();
}

void FileSink::runWriter() {
    blockBrokenPipeSignal();
    if (fd_ < 0 && !waitForReader())
        return;
    std::optional<FileWriter> file;
    if (!stream_)
        file.emplace(fd_);
    bool last = false;
    for (;;) {
        std::string chunk = nextChunk(last);
        if (last)
            break;
        if (!emptyInPlace() || !(file ? file->write(chunk) : writeToStream(chunk)))
            return fail();
        const std::lock_guard lock(mutex_);
        spare_.push_back(std::move(chunk));
        changed_.notify_all();
    }
    if (file && !finishFile(*file))
        return fail();
    const std::lock_guard lock(mutex_);
    finished_ = true;
    changed_.notify_all();
}

// Tries to open the FIFO until it has a reader; false when the export ends first or the FIFO
// cannot be opened at all.
bool FileSink::waitForReader() {
    std::unique_lock lock(mutex_);
    for (;;) {
        const int fd = open(target_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            fd_ = fd;
            return true;
        }
        if (errno != ENXIO) {
            lock.unlock();
            fail();
            return false;
        }
        if (changed_.wait_for(lock, queueWait, [this] { return stopping_; }))
            return false;
    }
}

// The next chunk of the queue; last is set when there is none and none will come, or when the
// writer must stop.
std::string FileSink::nextChunk(bool& last) {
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
bool FileSink::writeToStream(const std::string& chunk) {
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
        if (!waitUntilWritable(fd_))
            return false;
        const std::lock_guard lock(mutex_);
        if (stopping_)
            return false;
    }
    return true;
}

// Empties a file written in place once, when its first bytes come or, for an empty text, on
// commit: an export that ends before leaves the file as it was.
bool FileSink::emptyInPlace() {
    if (!inPlace_ || emptied_)
        return true;
    emptied_ = true;
    return ftruncate(fd_, 0) == 0;
}

void FileSink::fail() {
    {
        const std::lock_guard lock(mutex_);
        failed_ = true;
    }
    changed_.notify_all();
}

// Puts every byte of a file on disk before it may replace the target.
bool FileSink::finishFile(FileWriter& file) {
    return file.finish() && fsync(fd_) == 0;
}

} // namespace rowsmith
