#pragma once

// How a long export reports its progress. The rows are built on worker threads; the thread that
// started the export watches them, shows how far they are, and stops them when the user cancels.

#include <chrono>
#include <cstdint>
#include <functional>

namespace rowsmith {

// What the waiting thread sees of a build running on other threads.
class RunningBuild {
public:
    virtual ~RunningBuild() = default;
    // Waits at most timeout for the build to end; true once it has ended.
    virtual bool waitFor(std::chrono::milliseconds timeout) = 0;
    // Rows built so far.
    virtual std::int32_t rowsDone() const = 0;
    // Asks the build to stop soon; it then ends with ExportCancelled.
    virtual void cancel() = 0;
    // Calls ended once the build has ended, on the thread that ends it, or at once when it has;
    // ended must be quick and must not call back into the build.
    virtual void whenEnded(std::function<void()> ended) = 0;
};

// How often a waiting thread reports progress: often enough to look smooth and to take a Cancel
// at once, rarely enough to cost nothing.
inline constexpr std::chrono::milliseconds progressPeriod{20};

class ExportProgress {
public:
    virtual ~ExportProgress() = default;
    // The build of total rows starts.
    virtual void started(std::int32_t total) { (void)total; }
    // done of total rows are built; false when the user cancelled the export.
    virtual bool rowsDone(std::int32_t done, std::int32_t total) = 0;
    // Waits until the build has ended, reporting its rows every progressPeriod and cancelling it
    // when a report answers false. This blocks the thread: for callers without an event loop; the
    // window's export controller reports from its own timer instead.
    void waitFor(RunningBuild& build, std::int32_t total);
};

// Thrown out of a build that was cancelled; nothing of it is delivered.
struct ExportCancelled {};

// Thrown when an export cannot start the threads it needs: not one worker, or no writer for a
// file. Nothing of it is delivered.
struct ThreadsUnavailable {};

} // namespace rowsmith
