#pragma once

// The text of an export written straight to a file descriptor as the chunks come: standard output,
// whether it is a pipe, a file or a terminal.

#include "engine/rowsink.h"

#include <atomic>
#include <cstdint>
#include <string_view>

namespace rowsmith {

// Writes every byte of text to fd, as far as it goes; false when a write fails. For short texts
// on a descriptor that blocks: messages, help, the progress line.
bool writeAll(int fd, std::string_view text);

// Thrown when the reader of a pipe has gone away: nothing more can be written, and nothing is
// wrong with the run.
struct OutputClosed {};

// Thrown when a write fails for any other reason; error is its errno.
struct StreamWriteFailed {
    int error;
};

class StreamSink final : public RowSink {
public:
    explicit StreamSink(int fd) : fd_(fd) {}

    // A stream takes any size.
    void expectBytes(std::uint64_t) override {}
    // Writes every byte of chunk before it returns, waiting while the reader is slow; throws
    // OutputClosed, StreamWriteFailed, or ExportCancelled once the build stops.
    void write(std::string_view chunk) override;
    void watchStop(const std::atomic<bool>& stop) override { stop_ = &stop; }

private:
    void waitUntilWritable();
    bool stopped() const { return stop_ && stop_->load(std::memory_order_relaxed); }

    int fd_;
    const std::atomic<bool>* stop_ = nullptr;
};

// Counts the bytes that go through it into another sink.
class CountingSink final : public RowSink {
public:
    explicit CountingSink(RowSink& target) : target_(target) {}

    void expectBytes(std::uint64_t estimate) override { target_.expectBytes(estimate); }
    void write(std::string_view chunk) override {
        target_.write(chunk);
        bytes_ += chunk.size();
    }
    void take(std::string& chunk) override {
        const std::size_t size = chunk.size();
        target_.take(chunk);
        bytes_ += size;
    }
    void watchStop(const std::atomic<bool>& stop) override { target_.watchStop(stop); }

    // Bytes handed on so far; read once the build has ended.
    std::uint64_t bytes() const { return bytes_; }

private:
    RowSink& target_;
    std::uint64_t bytes_ = 0;
};

} // namespace rowsmith
