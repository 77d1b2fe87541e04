#pragma once

// A heartbeat for long loops. Loops that may run for seconds without returning (the rows of an
// export, the words of one huge value, waiting for a slow disk) call pulse() often; every few
// dozen milliseconds it calls the handler that the export installs, which keeps the window
// responsive and ends the work with an exception when the user cancels it.

#include <cstdint>
#include <functional>

namespace rowsmith {

namespace detail {
// Calls left until the clock is read again.
inline thread_local std::uint32_t pulseCountdown = 1;
void pulseSlowly();
} // namespace detail

// Cheap enough for every word of a value: reads the clock only every few thousand calls. Only the
// thread that installed the handler is served; other threads' calls do nothing.
inline void pulse() {
    if (--detail::pulseCountdown == 0)
        detail::pulseSlowly();
}

// Reads the clock at once: for waits that each take a while, such as a full disk queue.
void pulseNow();

// Installs handler for its lifetime; the handler may throw to end the pulsing loop.
class ScopedPulse final {
public:
    explicit ScopedPulse(std::function<void()> handler);
    ~ScopedPulse();
    ScopedPulse(const ScopedPulse&) = delete;
    ScopedPulse& operator=(const ScopedPulse&) = delete;

private:
    std::function<void()> previous_;
};

} // namespace rowsmith
