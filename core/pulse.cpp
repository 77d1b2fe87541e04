#include "core/pulse.h"

#include <chrono>

namespace rowsmith {

namespace {

using Clock = std::chrono::steady_clock;

// Calls between two looks at the clock, and the time between two calls of the handler.
constexpr std::uint32_t callsPerClockRead = 1024;
constexpr auto handlerInterval = std::chrono::milliseconds(40);

thread_local std::function<void()> handler;
thread_local Clock::time_point lastHandled;

} // namespace

namespace detail {

void pulseSlowly() {
    pulseCountdown = callsPerClockRead;
    pulseNow();
}

} // namespace detail

void pulseNow() {
    if (!handler)
        return;
    const Clock::time_point now = Clock::now();
    if (now - lastHandled < handlerInterval)
        return;
    lastHandled = now;
    handler();
}

ScopedPulse::ScopedPulse(std::function<void()> newHandler) : previous_(std::move(handler)) {
    handler = std::move(newHandler);
    lastHandled = Clock::now();
}

ScopedPulse::~ScopedPulse() {
    handler = std::move(previous_);
}

} // namespace rowsmith
