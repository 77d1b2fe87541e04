#include "cli/generate.h"

#include "cli/options.h"
#include "cli/progressline.h"
#include "cli/signalwatch.h"
#include "cli/streamsink.h"
#include "core/datatype.h"
#include "core/dialogs.h"
#include "core/random.h"
#include "core/tabledescription.h"
#include "core/usernames.h"
#include "core/wordlists.h"
#include "engine/descriptionjob.h"
#include "engine/filesink.h"
#include "engine/writers.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <initializer_list>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include <QCoreApplication>
#include <QDir>

namespace rowsmith {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int runFailed = 1;
constexpr int usageFailed = 2;

// A run-time failure found by the program itself, told in one line.
struct RunError {
    std::string message;
};

// One line on standard error, after the program's name.
void say(const std::string& line) {
    writeAll(STDERR_FILENO, "rowsmith-generate: " + line + "\n");
}

// The boxes of the word-list cache, kept to be told once every list is loaded: a list that can't
// be read is an error here, a list that is repaired a warning.
class KeptMessages final : public Dialogs {
public:
    void message(MessageIcon, const std::string&, const std::string& text) override {
        texts.push_back(text);
    }
    SaveChoice saveFile(const SaveRequest&) override { return {}; }
    bool ask(const std::string&, const std::string&) override { return false; }

    std::vector<std::string> texts;
};

std::string listPath(std::string_view fileName) {
    const std::string& folder = wordListFolder();
    return folder.empty() ? std::string(fileName) : folder + "/" + std::string(fileName);
}

// Throws RunError for the first word list of the columns whose file couldn't be read.
void requireWordLists(const TableDescription& description) {
    for (const ColumnDescription& column : description.columns) {
        for (const WordListFile* file : column.type->wordLists) {
            if (wordListUnread(file->key))
                throw RunError{"Couldn't open " + listPath(file->fileName) + "."};
        }
    }
}

// The job of the description, its word lists loaded and all there; what the cache found wrong
// with a list it could use is told as a warning unless quiet.
ExportJob makeJob(const TableDescription& description, const GenerateOptions& options,
                  std::uint64_t seed) {
    KeptMessages messages;
    const ScopedDialogs shown(messages);
    ExportJob job = exportJobOf(description, options.format, seed, options.rows);
    job.workers = options.jobs;
    requireWordLists(description);
    for (const std::string& text : messages.texts) {
        if (!options.quiet)
            say("warning: " + text);
    }
    return job;
}

std::string outputName(const GenerateOptions& options) {
    return options.output.empty() ? "standard output" : options.output;
}

// Where the text goes, and what makes it final once it is complete.
struct Output {
    std::unique_ptr<RowSink> sink;
    std::function<void()> commit;
};

Output openOutput(const GenerateOptions& options) {
    if (options.output.empty())
        return {std::make_unique<StreamSink>(STDOUT_FILENO), {}};
    auto sink = std::make_unique<FileSink>(options.output);
    FileSink* const committed = sink.get();
    return {std::move(sink), [committed] { committed->commit(); }};
}

std::string seconds(Clock::duration elapsed) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    const std::string fraction = std::to_string(1000 + ms % 1000).substr(1);
    return std::to_string(ms / 1000) + "." + fraction + " s";
}

void tellStart(const ExportJob& job, unsigned workers, const GenerateOptions& options) {
    say("seed " + std::to_string(job.seed) + ", " + std::to_string(std::max(job.rowCount, 0)) +
        " rows, " + std::to_string(workers) + " workers, " +
        (job.format == ExportFormat::Sql ? "SQL" : "XML") + " to " + outputName(options));
}

void tellEnd(std::uint64_t bytes, Clock::duration elapsed) {
    say("wrote " + std::to_string(bytes) + " bytes in " + seconds(elapsed));
}

// Waits for the build to end, showing its progress; returns the number of a signal that came
// meanwhile, after cancelling the build, or 0.
int watch(RunningBuild& build, std::optional<ProgressLine>& progress, SignalWatch& endings) {
    while (!build.waitFor(progressPeriod)) {
        if (const int signal = endings.taken()) {
            build.cancel();
            return signal;
        }
        if (progress)
            progress->show(build.rowsDone());
    }
    return 0;
}

// Ends the program by signal once the cancelled build has ended and its sink has gone, which
// removes a temporary file. A build stuck in a write to a reader that takes nothing is left to
// end with the process after a short grace.
[[noreturn]] void endCancelled(ExportRun& run, Output& output, int signal) {
    if (run.build().waitFor(writersGraceAtEnd)) {
        try {
            run.join();
        } catch (...) {
            // Cancelled or failed: either way nothing of it is kept.
        }
        output.sink.reset();
    }
    endBySignal(signal);
}

void run(const ExportJob& job, const GenerateOptions& options, SignalWatch& endings) {
    Output output = openOutput(options);
    CountingSink counted(*output.sink);
    const Clock::time_point start = Clock::now();
    ExportRun exportRun(rowFormatOf(job), job, counted, output.commit);
    if (options.verbose)
        tellStart(job, exportRun.workers(), options);
    std::optional<ProgressLine> progress;
    if (!options.quiet && isatty(STDERR_FILENO))
        progress.emplace(STDERR_FILENO, job.rowCount, job.seed);
    const int signal = watch(exportRun.build(), progress, endings);
    if (progress)
        progress->end(exportRun.build().rowsDone());
    if (signal)
        endCancelled(exportRun, output, signal);
    exportRun.join();
    if (options.verbose)
        tellEnd(counted.bytes(), Clock::now() - start);
}

// The line that tells why the run failed.
std::string failureText(std::exception_ptr failure, const GenerateOptions& options) {
    try {
        std::rethrow_exception(std::move(failure));
    } catch (const RunError& error) {
        return error.message;
    } catch (const std::bad_alloc&) {
        return "Not enough memory to make that many rows.";
    } catch (const ThreadsUnavailable&) {
        return "Not enough memory or threads to start the export.";
    } catch (const NotEnoughDiskSpace&) {
        return "Not enough disk space for that many rows in " + outputName(options) + ".";
    } catch (const CreateFailed&) {
        return "Can't create " + outputName(options) + ".";
    } catch (const WriteFailed&) {
        return "Can't write " + outputName(options) + ".";
    } catch (const StreamWriteFailed& error) {
        return "Can't write " + outputName(options) + ": " + std::strerror(error.error) + ".";
    } catch (const UsernamesExhausted&) {
        return "Not enough unique usernames for that many rows.";
    } catch (const std::exception& error) {
        return error.what();
    }
}

void setListFolder(const GenerateOptions& options) {
    const QString folder = options.lists.empty()
                               ? QCoreApplication::applicationDirPath()
                               : QDir::cleanPath(QString::fromStdString(options.lists));
    setWordListFolder(folder.toStdString());
}

int generate(const GenerateOptions& options, SignalWatch& endings) {
    setListFolder(options);
    TableDescription description;
    try {
        description = readTableDescriptionFile(options.description);
    } catch (const DescriptionError& error) {
        say(error.message);
        return usageFailed;
    }
    const std::uint64_t seed = options.seed ? *options.seed : timeVaryingSeed();
    try {
        run(makeJob(description, options, seed), options, endings);
    } catch (const OutputClosed&) {
        // The reader has gone, as with head: the run ends quietly, as a filter does.
        endBySignal(SIGPIPE);
    } catch (...) {
        say(failureText(std::current_exception(), options));
        return runFailed;
    }
    return 0;
}

// Opens /dev/null on a standard descriptor that the caller left closed, so that no file the run
// opens takes its number: messages would go into the output. A closed standard output is opened
// for reading only, so that writing the rows to it still fails and is told.
void holdStandardDescriptors() {
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (fcntl(fd, F_GETFD) == -1)
            open("/dev/null", fd == STDERR_FILENO ? O_WRONLY : O_RDONLY);
    }
}

} // namespace

int runGenerate(int argc, char** argv) {
    holdStandardDescriptors();
    // A write beyond the file-size limit fails like a write to a full disk, and a write to a pipe
    // without a reader fails with EPIPE, so that both are taken and cleaned up after.
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    SignalWatch endings;
    const QCoreApplication application(argc, argv);
    Command command;
    try {
        command = parseCommand(QCoreApplication::arguments());
    } catch (const UsageError& error) {
        say(error.message);
        writeAll(STDERR_FILENO, "Try 'rowsmith-generate --help' for more information.\n");
        return usageFailed;
    }
    if (command.kind != Command::Kind::Run)
        return writeAll(STDOUT_FILENO, command.text) ? 0 : runFailed;
    const int status = generate(command.options, endings);
    endFileWriters(writersGraceAtEnd);
    return status;
}

} // namespace rowsmith
