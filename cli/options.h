#pragma once

// The command line of rowsmith-generate: its options, read with QCommandLineParser, and the help
// and version texts.

#include "engine/exportjob.h"

#include <cstdint>
#include <optional>
#include <string>

#include <QStringList>

namespace rowsmith {

// The most workers --jobs asks for.
inline constexpr unsigned maxJobs = 256;

struct GenerateOptions {
    // The path of the table description.
    std::string description;
    ExportFormat format = ExportFormat::Sql;
    // Empty: standard output.
    std::string output;
    // Instead of the description's quantity.
    std::optional<std::int32_t> rows;
    // 0: one per core.
    unsigned jobs = 0;
    // The folder of the word lists; empty: the folder of the program.
    std::string lists;
    // None: a fresh seed.
    std::optional<std::uint64_t> seed;
    bool quiet = false;
    bool verbose = false;
};

// What the command line asks for: a run with its options, or a text to print and end.
struct Command {
    enum class Kind { Run, Help, Version };
    Kind kind = Kind::Run;
    GenerateOptions options;
    std::string text;
};

// A command line that can't be run; message says why, in one line.
struct UsageError {
    std::string message;
};

// The command of arguments (the program's name first); throws UsageError.
Command parseCommand(const QStringList& arguments);

// The decimal number text from 0 to max: digits only, no sign, no blank, no overflow.
std::optional<std::uint64_t> parseDecimal(std::string_view text, std::uint64_t max);

} // namespace rowsmith
