#pragma once

// The writing of a regular file, in order, from the writer thread of a file export.
//
// Where the file system takes direct writes, the bytes gather in an aligned buffer and go to the
// disk in whole mebibytes, past the page cache: an export then spends no processor time copying its
// text into the cache, and the file it replaces leaves no cache to free. The bytes that do not fill
// a whole block at the end, and every byte on a file system without direct writes, go through the
// page cache, whose write-back starts as they go, so that an fsync at the end finds little to do.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace rowsmith {

// Whether fd, a regular file, takes direct writes from buffers and at offsets aligned to
// directWriteAlignment.
bool takesDirectWrites(int fd);

inline constexpr std::size_t directWriteAlignment = 4096;

class FileWriter final {
public:
    // Writes to fd from its current offset, direct where takesDirectWrites(fd) and the buffer can
    // be had.
    explicit FileWriter(int fd);
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // False when the bytes could not be written; the file is then unfinished.
    bool write(std::string_view bytes);
    // Writes every byte still gathered; the last call. False when they could not be written.
    bool finish();
    bool direct() const { return staging_ != nullptr; }

private:
    struct Free {
        void operator()(char* buffer) const;
    };

    bool writeThroughCache(const char* bytes, std::size_t size);
    bool writeAll(const char* bytes, std::size_t size);

    int fd_;
    std::unique_ptr<char, Free> staging_;
    std::size_t gathered_ = 0;
    std::uint64_t writtenThroughCache_ = 0;
};

} // namespace rowsmith
