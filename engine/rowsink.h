#pragma once

// Where the text of an export goes while it is built: in chunks, in order. A sink learns once,
// after the first row, how large the whole text will probably be, so that it can refuse a text
// that cannot fit before the long build starts.

#include "core/memorybudget.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>

namespace rowsmith {

// Thrown by a sink whose target cannot hold the estimated text, and when a write fails.
struct NotEnoughDiskSpace {};
struct WriteFailed {};

class RowSink {
public:
    virtual ~RowSink() = default;
    // The whole text's size estimated from the first row, its counters at their widest; throws
    // when it cannot fit.
    virtual void expectBytes(std::uint64_t estimate) = 0;
    // The next bytes of the text.
    virtual void write(std::string_view chunk) = 0;
    // The next bytes of the text, in a buffer the sink may keep instead of copying it; chunk
    // then holds another buffer, with any content, for the caller to reuse.
    virtual void take(std::string& chunk) { write(chunk); }
    // The flag that stops the build: a sink that waits for its target looks at it now and then
    // and throws ExportCancelled once it is set.
    virtual void watchStop(const std::atomic<bool>& stop) { (void)stop; }
};

// For an export without a destination: the generators are driven, the text is dropped.
class NullSink final : public RowSink {
public:
    void expectBytes(std::uint64_t) override {}
    void write(std::string_view) override {}
};

// Holds the whole text in memory, in a std::string or a QByteArray. Every growth is checked
// against the available memory first (std::bad_alloc when it would not fit): at first room for
// the estimate and an eighth more, then steps of an eighth instead of doublings. A QByteArray
// gets exactly that room; a std::string may round a request up.
template <class Text> class HeldTextSink final : public RowSink {
public:
    explicit HeldTextSink(Text& text) : text_(text) {}

    void expectBytes(std::uint64_t estimate) override { reserve(estimate + estimate / 8); }

    void write(std::string_view chunk) override {
        const std::uint64_t needed = size() + chunk.size();
        if (needed > static_cast<std::uint64_t>(text_.capacity()))
            reserve(std::max(needed, size() + size() / 8));
        text_.append(chunk.data(), static_cast<decltype(text_.size())>(chunk.size()));
    }

private:
    std::uint64_t size() const { return static_cast<std::uint64_t>(text_.size()); }

    void reserve(std::uint64_t bytes) {
        if (bytes > largestText)
            throw std::bad_alloc();
        requireMemoryFor(bytes);
        text_.reserve(static_cast<decltype(text_.size())>(bytes));
        adviseHugePages(text_.data(), static_cast<std::size_t>(text_.capacity()));
    }

    // Far beyond any memory, and small enough for the size type of either text.
    static constexpr std::uint64_t largestText = std::uint64_t{1} << 62;

    Text& text_;
};

} // namespace rowsmith
