#include "cli/streamsink.h"

#include "core/exportprogress.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace rowsmith {

namespace {

// How often a writer that waits for its reader looks at the stop flag.
constexpr int stopCheckMs = 100;

} // namespace

bool writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

void StreamSink::write(std::string_view chunk) {
    while (!chunk.empty()) {
        if (stopped())
            throw ExportCancelled{};
        const ssize_t written = ::write(fd_, chunk.data(), chunk.size());
        if (written >= 0) {
            chunk.remove_prefix(static_cast<std::size_t>(written));
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            waitUntilWritable();
        } else if (errno == EPIPE) {
            throw OutputClosed{};
        } else if (errno != EINTR) {
            throw StreamWriteFailed{errno};
        }
    }
}

// For a descriptor that a parent left non-blocking: waits for room without spinning.
void StreamSink::waitUntilWritable() {
    pollfd target{fd_, POLLOUT, 0};
    while (!stopped() && ::poll(&target, 1, stopCheckMs) == 0) {
    }
}

} // namespace rowsmith
