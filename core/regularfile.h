#pragma once

// Reading a whole regular file without waiting: a FIFO, device, socket or directory in its place
// is refused before it is opened, and again as opened, so that nothing makes the call wait for a
// writer or read without end.

#include <cstdint>
#include <string>
#include <variant>

namespace rowsmith {

// Why a file was not read: a system error (its errno), not a regular file, or larger than allowed.
struct FileReadFailure {
    enum class Kind { systemError, notRegular, tooLarge };
    Kind kind;
    int error = 0;
};

// The bytes of the regular file at path (a symbolic link to one counts), or why they can't be had.
// A file that grows while it is read is read up to its new end, still within maxBytes. Throws
// std::bad_alloc when its buffer can't be had.
std::variant<std::string, FileReadFailure> readRegularFile(const std::string& path,
                                                           std::uint64_t maxBytes);

} // namespace rowsmith
