/*
 * Turns the argument list into a Command: describe registers the options and the operand on a
 * QCommandLineParser, and parseCommand parses them. Help is checked before version, and only a run
 * reads the options. optionsOf checks each option that was set, and turns bad numbers, unknown
 * formats, empty names or a wrong operand count into a UsageError with a one-line message. Numbers
 * go through parseDecimal, which takes plain digits only and refuses anything past the option's
 * upper bound instead of wrapping.
 */
#include "cli/options.h"

#include <limits>

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace rowsmith {

namespace {

// formatOf compares the value case-sensitively against exactly sql and xml; leaving the option out
// keeps the default in GenerateOptions.
const QCommandLineOption formatOption({"f", "format"},
                                      "Write an SQL script (sql, the default) or "
                                      "an XML document (xml).",
                                      "sql|xml");
const QCommandLineOption outputOption({"o", "output"},
                                      "Write to FILE instead of standard output; an earlier FILE "
                                      "is replaced only once the rows are all written.",
                                      "FILE");
// Accepted from 0 to the largest int32, so the cast in optionsOf never turns negative; 0 rows is
// allowed.
const QCommandLineOption rowsOption({"r", "rows"}, "Make N rows instead of the quantity.", "N");
// The lowest accepted value is 1, because 0 in GenerateOptions means one per core and is reached
// only by leaving the option out.
const QCommandLineOption jobsOption({"j", "jobs"},
                                    "Make the rows on N workers (default: one per "
                                    "core); the output does not depend on it.",
                                    "N");
const QCommandLineOption listsOption({"l", "lists"},
                                     "Read the word lists from DIR instead of the folder of the "
                                     "program.",
                                     "DIR");
// The whole uint64 range is accepted, so any seed a run reports can be passed back.
const QCommandLineOption seedOption({"s", "seed"},
                                    "Make the rows from seed S (0 to 18446744073709551615); "
                                    "without it a fresh seed is drawn.",
                                    "S");
const QCommandLineOption quietOption({"q", "quiet"}, "Show no progress line and no warning.");
const QCommandLineOption verboseOption({"v", "verbose"},
                                       "Tell on standard error the seed, the rows, the workers, "
                                       "the bytes written and the time taken.");
const QCommandLineOption helpOption({"h", "help"}, "Show this help and end.");
const QCommandLineOption versionOption("version", "Show the version and end.");

void describe(QCommandLineParser& parser) {
    parser.setApplicationDescription(
        "Makes the rows of the table that TABLE.json describes, as an SQL script or an XML "
        "document,\nbyte for byte as the window's export writes them for the same table and "
        "seed.");
    parser.addOptions({formatOption, outputOption, rowsOption, jobsOption, listsOption, seedOption,
                       quietOption, verboseOption, helpOption, versionOption});
    parser.addPositionalArgument("TABLE.json", "The table description.");
}

std::string versionText() {
    return "rowsmith-generate (Rowsmith) " ROWSMITH_VERSION "\n"
           "Copyright (C) 2026 The Rowsmith developers.\n"
           "Rowsmith is free software under the MIT licence.\n";
}

// The option's value read as a decimal number from min to max; what names it in a message.
std::uint64_t numberOption(const QCommandLineParser& parser, const QCommandLineOption& option,
                           const char* what, std::uint64_t min, std::uint64_t max) {
    const std::string text = parser.value(option).toStdString();
    // parseDecimal already refuses values above max, so only min is checked here: jobs '0' gives
    // "invalid number of jobs '0' (expected 1 to 256)".
    const std::optional<std::uint64_t> number = parseDecimal(text, max);
    if (!number || *number < min)
        throw UsageError{"invalid " + std::string(what) + " '" + text + "' (expected " +
                         std::to_string(min) + " to " + std::to_string(max) + ")"};
    return *number;
}

ExportFormat formatOf(const QCommandLineParser& parser) {
    const QString format = parser.value(formatOption);
    if (format == "sql")
        return ExportFormat::Sql;
    if (format == "xml")
        return ExportFormat::Xml;
    throw UsageError{"invalid format '" + format.toStdString() + "' (expected 'sql' or 'xml')"};
}

std::string descriptionOf(const QCommandLineParser& parser) {
    const QStringList operands = parser.positionalArguments();
    // Exactly one operand is required; with more, the message names the second one.
    if (operands.isEmpty())
        throw UsageError{"missing table description (TABLE.json)"};
    if (operands.size() > 1)
        throw UsageError{"extra operand '" + operands[1].toStdString() + "'"};
    return operands[0].toStdString();
}

GenerateOptions optionsOf(const QCommandLineParser& parser) {
    GenerateOptions options;
    // Only options the user set are read, so the others keep the defaults of GenerateOptions.
    if (parser.isSet(formatOption))
        options.format = formatOf(parser);
    if (parser.isSet(rowsOption))
        options.rows = static_cast<std::int32_t>(numberOption(
            parser, rowsOption, "number of rows", 0, std::numeric_limits<std::int32_t>::max()));
    if (parser.isSet(jobsOption))
        options.jobs =
            static_cast<unsigned>(numberOption(parser, jobsOption, "number of jobs", 1, maxJobs));
    if (parser.isSet(seedOption))
        options.seed =
            numberOption(parser, seedOption, "seed", 0, std::numeric_limits<std::uint64_t>::max());
    // An unset option reads as empty, which means standard output; an explicit empty name is
    // refused so it doesn't silently become standard output.
    options.output = parser.value(outputOption).toStdString();
    if (parser.isSet(outputOption) && options.output.empty())
        throw UsageError{"empty output file name"};
    options.lists = parser.value(listsOption).toStdString();
    if (parser.isSet(listsOption) && options.lists.empty())
        throw UsageError{"empty word-list folder name"};
    options.quiet = parser.isSet(quietOption);
    options.verbose = parser.isSet(verboseOption);
    // Read last, so errors in the options are reported before a missing or extra operand.
    options.description = descriptionOf(parser);
    return options;
}

} // namespace

std::optional<std::uint64_t> parseDecimal(std::string_view text, std::uint64_t max) {
    // Empty text is refused so that an empty value isn't read as 0.
    if (text.empty())
        return std::nullopt;
    std::uint64_t number = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // The overflow test comes before multiplying: number*10+digit fits under max exactly when
        // number <= (max-digit)/10. With max 256 and text 257, number is 25 when 7 arrives,
        // (256-7)/10 is 24, so it is refused.
        if (number > (max - digit) / 10)
            return std::nullopt;
        number = number * 10 + digit;
    }
    return number;
}

Command parseCommand(const QStringList& arguments) {
    QCommandLineParser parser;
    describe(parser);
    // An unknown option or a missing option value fails here, and the parser's own text becomes
    // the message.
    if (!parser.parse(arguments))
        throw UsageError{parser.errorText().toStdString()};
    // Help is checked first, so with both --help and --version set the help is printed.
    if (parser.isSet(helpOption))
        return {Command::Kind::Help, {}, parser.helpText().toStdString()};
    if (parser.isSet(versionOption))
        return {Command::Kind::Version, {}, versionText()};
    return {Command::Kind::Run, optionsOf(parser), {}};
}

} // namespace rowsmith
