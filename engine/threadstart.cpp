#include "engine/threadstart.h"

#include <cerrno>
#include <system_error>

namespace rowsmith {

namespace {

std::optional<unsigned>& startsLeft() {
    static std::optional<unsigned> starts;
    return starts;
}

// A new thread starts with the vector registers of the thread that made it. Where that thread
// left the upper halves of the AVX registers in use (library code with AVX routines may), every
// SSE instruction of the new thread then pays for mixing the two, which made the value makers'
// arithmetic cost half as much processor time again; clearing the upper halves first avoids it. The
// library's own AVX-512 routines use registers that do not bring it back.
void clearUpperVectorHalves() {
#if defined(__x86_64__)
    if (__builtin_cpu_supports("avx"))
        asm volatile("vzeroupper" ::: "memory");
#endif
}

} // namespace

std::thread startThread(std::function<void()> body) {
    if (startsLeft()) {
        if (*startsLeft() == 0)
            throw std::system_error(EAGAIN, std::generic_category(), "no thread to spare");
        --*startsLeft();
    }
    return std::thread([body = std::move(body)] {
        clearUpperVectorHalves();
        body();
    });
}

ScopedThreadStarts::ScopedThreadStarts(unsigned starts) : previous_(startsLeft()) {
    startsLeft() = starts;
}

ScopedThreadStarts::~ScopedThreadStarts() {
    startsLeft() = previous_;
}

} // namespace rowsmith
