#include "core/regularfile.h"

#include "core/filedescriptor.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace rowsmith {

namespace {

using Kind = FileReadFailure::Kind;

// Nothing when the file may be read: a FIFO would wait for a writer for good, and a device such
// as /dev/zero never ends.
std::optional<FileReadFailure> refusal(const struct stat& info, std::uint64_t maxBytes) {
    if (!S_ISREG(info.st_mode))
        return FileReadFailure{Kind::notRegular};
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes)
        return FileReadFailure{Kind::tooLarge};
    return std::nullopt;
}

FileReadFailure systemError() {
    return FileReadFailure{Kind::systemError, errno};
}

// Non-blocking, so that a FIFO put in the file's place after it was looked at does not make the
// open wait for a writer; a regular file reads the same either way.
int openForReading(const std::string& path) {
    int fd = -1;
    do
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// Appends the rest of the file to bytes; a failure on a read error, or as soon as bytes would
// hold more than maxBytes.
std::optional<FileReadFailure> readToEnd(int fd, std::string& bytes, std::uint64_t maxBytes) {
    std::array<char, 64 * 1024> chunk;
    for (;;) {
        const ssize_t got = ::read(fd, chunk.data(), chunk.size());
        if (got == 0)
            return std::nullopt;
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return systemError();
        if (bytes.size() + static_cast<std::size_t>(got) > maxBytes)
            return FileReadFailure{Kind::tooLarge};
        bytes.append(chunk.data(), static_cast<std::size_t>(got));
    }
}

} // namespace

std::variant<std::string, FileReadFailure> readRegularFile(const std::string& path,
                                                           std::uint64_t maxBytes) {
    struct stat info {};
    // Looked at before opening, since opening a device can have effects of its own.
    if (::stat(path.c_str(), &info) != 0)
        return systemError();
    if (const auto refused = refusal(info, maxBytes))
        return *refused;
    const FileDescriptor file(openForReading(path));
    // Looked at again as opened: the file may have been replaced in between.
    if (file.get() < 0 || ::fstat(file.get(), &info) != 0)
        return systemError();
    if (const auto refused = refusal(info, maxBytes))
        return *refused;
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    if (const auto failed = readToEnd(file.get(), bytes, maxBytes))
        return *failed;
    return bytes;
}

} // namespace rowsmith
