#pragma once

// The file target of an export, written while the text is built.

#include "export/rowsink.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace rowsmith {

class FileWriter;

// Thrown when the target cannot be created or opened for writing.
struct CreateFailed {};

// The path up to and including its last "/"; empty when it has none.
std::string folderOf(const std::string& path);

// What a path names, as a target of an export.
enum class TargetKind {
    NewFile,      // nothing yet (or a link to nothing): a new file is created
    ExistingFile, // a regular file, or a link to one: replaced once the text is complete
    Stream,       // a FIFO or a character device: opened and written directly, never replaced
    Unwritable,   // a folder, block device, socket or anything else
};
TargetKind targetKind(const std::string& path);

// Writes the text into the target at path on a thread of its own, which takes the chunks through
// a small bounded queue; while the queue is full, write() waits, and it ends the wait with
// ExportCancelled once the build's stop flag (watchStop) is set.
//
// A new or existing file is written into a temporary file with a short hidden name in the same
// folder, which takes the place of the target in commit() once every byte is on disk. It gets the
// permission bits and extended attributes (access lists among them) of the file it replaces, and
// its owner and group where the process may set them. Until commit(), and after any failure or
// exception, the earlier file stays as it was; the destructor removes the temporary file. Where the
// folder allows no such file or no such replacement, an existing file that may be written is
// emptied when the first bytes come and written in place, without that safety. A link is followed
// to the file it names, which is created in its own folder when it does not exist; the link stays.
// A FIFO or character device is opened (a FIFO once it has a reader) and written directly. Anything
// else, and a device that cannot be opened, is refused with CreateFailed.
class FileSink final : public RowSink {
public:
    explicit FileSink(const std::string& path, std::size_t queuedChunks = 4);
    ~FileSink() override;
    FileSink(const FileSink&) = delete;
    FileSink& operator=(const FileSink&) = delete;

    // Throws NotEnoughDiskSpace when a file's file system would keep less than 1 GiB free once it
    // holds the estimate; a FIFO or device is not checked.
    void expectBytes(std::uint64_t estimate) override;
    // Throws WriteFailed once the writer thread has failed.
    void write(std::string_view chunk) override;
    // Queues the chunk's own buffer and hands back a spare one; throws WriteFailed like write.
    void take(std::string& chunk) override;
    // Waits until everything is written and puts the file in place; throws WriteFailed.
    void commit();
    void watchStop(const std::atomic<bool>& stop) override;

private:
    void openFile();
    bool createTemporaryFile();
    void openInPlace();
    void openStream();
    bool emptyInPlace();
    void runWriter();
    bool waitForReader();
    bool writeToStream(const std::string& chunk);
    std::string nextChunk(bool& last);
    void waitUntil(const std::function<bool()>& ready);
    void waitForRoom(std::unique_lock<std::mutex>& lock);
    void throwIfStopped() const;
    std::string spareBuffer();
    void fail();
    bool finishFile(FileWriter& file);
    void closeAndRemoveUnlessCommitted();

    std::string target_;
    std::string temporary_;
    bool stream_ = false;
    bool inPlace_ = false;
    bool emptied_ = false; // by the writer thread, then by commit()
    int fd_ = -1;
    std::size_t queuedChunks_;

    const std::atomic<bool>* stop_ = nullptr;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> queue_;
    std::vector<std::string> spare_;
    bool closed_ = false;   // no more chunks come
    bool stopping_ = false; // the writer gives up
    bool failed_ = false;
    bool finished_ = false;
    bool committed_ = false;
    std::thread writer_;
};

} // namespace rowsmith
