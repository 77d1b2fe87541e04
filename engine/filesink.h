#pragma once

// The file target of an export, written while the text is built.

#include "engine/rowsink.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace rowsmith {

class SinkWriter;

// Thrown when the target cannot be created or opened for writing, or could never take the text's
// place.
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

// What a file export leaves free on a file system of this size at least: 1 GiB, or 5 % of a
// smaller file system, so that a small stick or partition still takes a small export.
std::uint64_t keptFreeBytes(std::uint64_t fileSystemBytes);

// Writes the text into the target at path on a thread of its own, which takes the chunks through
// a small bounded queue; while the queue is full, write() waits, and it ends the wait with
// ExportCancelled once the build's stop flag (watchStop) is set.
//
// A new or existing file is written into a temporary file with a short hidden name in the same
// folder, which takes the place of the target in commit() once every byte is on disk. The folder is
// held open, so that the file is created, renamed and removed in it even when it is renamed or
// moved meanwhile. The temporary file gets the permission bits and extended attributes (access
// lists among them) of the file it replaces, and its owner and group where the process may set
// them. Before any byte is written, the target's name is tried in the folder and the target is
// checked for flags that forbid replacing it, so that a rename that cannot succeed is refused at
// once. Until commit(), and after any failure or cancel, the earlier file stays as it was, and the
// temporary file is removed. Only where the folder refuses a new file for lack of rights (or
// refuses to let the file be replaced) is an existing file that may be written emptied when the
// first bytes come and written in place, without that safety; any other failure to create the
// temporary file (a full disk, no inodes left, too many open files) refuses the export. A link is
// followed to the file it names, which is created in its own folder when it does not exist; the
// link stays. A FIFO or character device is opened (a FIFO once it has a reader) and written
// directly. Anything else, and a device that cannot be opened, is refused with CreateFailed; a
// writer thread that cannot be started, with ThreadsUnavailable.
//
// All file-system work after the constructor (writing, fsync, close, rename and removal) happens on
// the writer thread, and the sink never waits for it for long: on a target whose storage has
// stopped answering, the sink goes at once and the writer ends in the background once its call
// returns, removing its temporary file then (see endFileWriters).
class FileSink final : public RowSink {
public:
    explicit FileSink(const std::string& path, std::size_t queuedChunks = 4);
    ~FileSink() override;
    FileSink(const FileSink&) = delete;
    FileSink& operator=(const FileSink&) = delete;

    // Throws NotEnoughDiskSpace when a file's file system would keep less than keptFreeBytes free
    // once it holds the estimate; a FIFO or device is not checked.
    void expectBytes(std::uint64_t estimate) override;
    // Throws WriteFailed once the writer thread has failed.
    void write(std::string_view chunk) override;
    // Queues the chunk's own buffer and hands back a spare one; throws WriteFailed like write.
    void take(std::string& chunk) override;
    // Waits until everything is written and the file is in place; throws WriteFailed, or
    // ExportCancelled when the build stops first.
    void commit();
    void watchStop(const std::atomic<bool>& stop) override;

private:
    std::shared_ptr<SinkWriter> writer_;
};

// Whether the writer of an earlier export still works on the file at path (as chosen, or where its
// links lead), as after a cancel while its storage does not answer.
bool fileWriterPending(const std::string& path);

// Tells the writer of every file sink to give up, and waits up to grace until all have ended and
// removed their temporary files. The temporary files of writers still stuck in a call to their
// storage then are left to a small process of their own, which removes them once the storage
// answers. For the end of the program; the writers run on (or stay stuck) after it returns.
void endFileWriters(std::chrono::milliseconds grace);

// How long the end of the program waits for file writers to remove their temporary files: the
// program ends within two seconds of a signal even where a write hangs.
inline constexpr std::chrono::milliseconds writersGraceAtEnd{700};

// Ends the program the way the signal does without a handler (its status, and a core dump where
// the signal makes one), once every file writer has ended (endFileWriters, writersGraceAtEnd).
// The signal is unblocked on the calling thread to be taken.
[[noreturn]] void endBySignal(int number);

} // namespace rowsmith
