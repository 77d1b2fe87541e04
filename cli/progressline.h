#pragma once

// The progress line that a run shows on a terminal: a bar, the rows done of all, the rows per
// second, the time left and the seed, redrawn in place.

#include <chrono>
#include <cstdint>
#include <string>

namespace rowsmith {

// The line for done of total rows after elapsed, at most width characters wide:
//   [#########-----------] seed 42 45% 450000 rows 900000 rows/s 0:00:01 left
// The bar narrows, down to none, where the figures need the room; the seed comes first, so that a
// narrow terminal still shows it. The time left stays "--:--:--" until a row is done.
std::string progressText(std::int32_t done, std::int32_t total, std::chrono::milliseconds elapsed,
                         std::uint64_t seed, std::size_t width);

// Draws the progress line on a terminal at fd, at most a few times a second.
class ProgressLine final {
public:
    ProgressLine(int fd, std::int32_t total, std::uint64_t seed);

    // Redraws the line when it is time to.
    void show(std::int32_t done);
    // Draws the line a last time and ends it, so that the seed stays on the screen.
    void end(std::int32_t done);

private:
    void draw(std::int32_t done);

    int fd_;
    std::int32_t total_;
    std::uint64_t seed_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point drawn_;
};

} // namespace rowsmith
