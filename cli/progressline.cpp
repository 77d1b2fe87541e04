#include "cli/progressline.h"

#include "cli/streamsink.h"

#include <algorithm>
#include <sys/ioctl.h>
#include <unistd.h>

namespace rowsmith {

namespace {

using std::chrono::milliseconds;

// The widest bar, and the narrowest worth drawing.
constexpr std::size_t widestBar = 20;
constexpr std::size_t narrowestBar = 5;
// How often the line is redrawn.
constexpr milliseconds redrawPeriod{250};

std::string bar(std::int32_t done, std::int32_t total, std::size_t width) {
    const std::size_t filled =
        total > 0 ? static_cast<std::size_t>(std::int64_t{done} * static_cast<std::int64_t>(width) /
                                             total)
                  : width;
    return "[" + std::string(filled, '#') + std::string(width - filled, '-') + "] ";
}

std::string percent(std::int32_t done, std::int32_t total) {
    const std::int64_t part = total > 0 ? std::int64_t{std::max(done, 0)} * 100 / total : 100;
    return std::to_string(part) + "%";
}

std::string twoDigits(std::int64_t number) {
    return (number < 10 ? "0" : "") + std::to_string(number);
}

std::string duration(std::int64_t seconds) {
    return std::to_string(seconds / 3600) + ":" + twoDigits(seconds / 60 % 60) + ":" +
           twoDigits(seconds % 60);
}

std::string timeLeft(std::int32_t done, std::int32_t total, milliseconds elapsed) {
    if (done <= 0)
        return "--:--:--";
    const std::int64_t left = std::max(std::int64_t{0}, std::int64_t{total} - done);
    return duration(left * elapsed.count() / done / 1000);
}

std::int64_t rowsPerSecond(std::int32_t done, milliseconds elapsed) {
    return elapsed.count() > 0 ? std::int64_t{done} * 1000 / elapsed.count() : 0;
}

// The terminal's width; a line as wide wraps, so one less is used.
std::size_t lineWidth(int fd) {
    winsize size{};
    if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col < 2)
        return 79;
    return size.ws_col - std::size_t{1};
}

} // namespace

std::string progressText(std::int32_t done, std::int32_t total, milliseconds elapsed,
                         std::uint64_t seed, std::size_t width) {
    // The bar gives way first, then the figures from the end: the seed, which the user needs to
    // make the output again, stays on the line longest.
    const std::string figures = "seed " + std::to_string(seed) + " " + percent(done, total) + " " +
                                std::to_string(done) + " rows " +
                                std::to_string(rowsPerSecond(done, elapsed)) + " rows/s " +
                                timeLeft(done, total, elapsed) + " left";
    const std::size_t barFrame = 3;
    const std::size_t room =
        width > figures.size() + barFrame ? width - figures.size() - barFrame : 0;
    if (room < narrowestBar)
        return figures.substr(0, width);
    return bar(done, total, std::min(room, widestBar)) + figures;
}

ProgressLine::ProgressLine(int fd, std::int32_t total, std::uint64_t seed)
    : fd_(fd), total_(total), seed_(seed), start_(std::chrono::steady_clock::now()),
      drawn_(start_ - redrawPeriod) {}

void ProgressLine::show(std::int32_t done) {
    if (std::chrono::steady_clock::now() - drawn_ >= redrawPeriod)
        draw(done);
}

void ProgressLine::end(std::int32_t done) {
    draw(done);
    writeAll(fd_, "\n");
}

// "\r" goes back to the start of the line and "\033[K" clears what an earlier, longer line left.
void ProgressLine::draw(std::int32_t done) {
    drawn_ = std::chrono::steady_clock::now();
    const auto elapsed = std::chrono::duration_cast<milliseconds>(drawn_ - start_);
    writeAll(fd_, "\r" + progressText(done, total_, elapsed, seed_, lineWidth(fd_)) + "\033[K");
}

} // namespace rowsmith
