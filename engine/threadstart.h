#pragma once

// How the export starts its threads: the row engine's workers and the file sink's writer. A system
// may have no thread to spare (a limit on the tasks of a user or of a control group); an export
// then runs on the threads that did start, or ends with ThreadsUnavailable.

#include <functional>
#include <optional>
#include <thread>

namespace rowsmith {

// A thread running body; throws std::system_error when the system starts no more threads.
std::thread startThread(std::function<void()> body);

// For tests: while the object lives, startThread starts the next `starts` threads it is asked for
// and fails from then on as a system without a thread to spare does.
class ScopedThreadStarts final {
public:
    explicit ScopedThreadStarts(unsigned starts);
    ~ScopedThreadStarts();
    ScopedThreadStarts(const ScopedThreadStarts&) = delete;
    ScopedThreadStarts& operator=(const ScopedThreadStarts&) = delete;

private:
    std::optional<unsigned> previous_;
};

} // namespace rowsmith
