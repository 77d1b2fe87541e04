#pragma once

// An open file descriptor that is closed when it goes.

#include <unistd.h>

namespace rowsmith {

class FileDescriptor final {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    // Takes fd, which must be the first descriptor it holds.
    void hold(int fd) { fd_ = fd; }
    int get() const { return fd_; }

private:
    int fd_ = -1;
};

} // namespace rowsmith
