#include "engine/threadstart.h"

#include <cerrno>
#include <system_error>

namespace rowsmith {

namespace {

std::optional<unsigned>& startsLeft() {
    static std::optional<unsigned> starts;
    return starts;
}

} // namespace

std::thread startThread(std::function<void()> body) {
    if (startsLeft()) {
        if (*startsLeft() == 0)
            throw std::system_error(EAGAIN, std::generic_category(), "no thread to spare");
        --*startsLeft();
    }
    return std::thread(std::move(body));
}

ScopedThreadStarts::ScopedThreadStarts(unsigned starts) : previous_(startsLeft()) {
    startsLeft() = starts;
}

ScopedThreadStarts::~ScopedThreadStarts() {
    startsLeft() = previous_;
}

} // namespace rowsmith
