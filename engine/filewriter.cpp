#include "engine/filewriter.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rowsmith {

namespace {

// The size of one direct write: large enough that the disk sees few requests, small enough to
// stay in the processor's caches between the copy into it and the write.
constexpr std::size_t stagingSize = std::size_t{1} << 20;

bool setDirect(int fd, bool direct) {
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0)
        return false;
    return fcntl(fd, F_SETFL, direct ? flags | O_DIRECT : flags & ~O_DIRECT) == 0;
}

bool dividesAlignment(std::uint32_t alignment) {
    return alignment != 0 && directWriteAlignment % alignment == 0;
}

} // namespace

bool takesDirectWrites(int fd) {
    struct statx status {};
    if (statx(fd, "", AT_EMPTY_PATH, STATX_DIOALIGN, &status) != 0)
        return false;
    return (status.stx_mask & STATX_DIOALIGN) != 0 && S_ISREG(status.stx_mode) &&
           dividesAlignment(status.stx_dio_mem_align) &&
           dividesAlignment(status.stx_dio_offset_align);
}

void FileWriter::Free::operator()(char* buffer) const {
    std::free(buffer);
}

FileWriter::FileWriter(int fd) : fd_(fd) {
    if (!takesDirectWrites(fd))
        return;
    staging_.reset(static_cast<char*>(std::aligned_alloc(directWriteAlignment, stagingSize)));
    if (staging_ && !setDirect(fd, true))
        staging_.reset();
}

bool FileWriter::write(std::string_view bytes) {
    if (!direct())
        return writeThroughCache(bytes.data(), bytes.size());
    while (!bytes.empty()) {
        const std::size_t taken = std::min(bytes.size(), stagingSize - gathered_);
        std::memcpy(staging_.get() + gathered_, bytes.data(), taken);
        gathered_ += taken;
        bytes.remove_prefix(taken);
        if (gathered_ < stagingSize)
            continue;
        if (!writeAll(staging_.get(), stagingSize))
            return false;
        gathered_ = 0;
    }
    return true;
}

// The whole blocks gathered go direct; the rest through the cache, as a direct write may not end
// inside a block.
bool FileWriter::finish() {
    if (!direct())
        return true;
    const std::size_t whole = gathered_ / directWriteAlignment * directWriteAlignment;
    const std::size_t rest = gathered_ - whole;
    if (!writeAll(staging_.get(), whole))
        return false;
    if (rest == 0)
        return true;
    if (!setDirect(fd_, false))
        return false;
    const bool written = writeAll(staging_.get() + whole, rest);
    staging_.reset();
    return written;
}

// Starts putting the bytes on disk without waiting for them.
bool FileWriter::writeThroughCache(const char* bytes, std::size_t size) {
    if (!writeAll(bytes, size))
        return false;
    sync_file_range(fd_, static_cast<off_t>(writtenThroughCache_), static_cast<off_t>(size),
                    SYNC_FILE_RANGE_WRITE);
    writtenThroughCache_ += size;
    return true;
}

bool FileWriter::writeAll(const char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd_, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace rowsmith
