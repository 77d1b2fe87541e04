// Values written by the SQL writer, loaded into a real MariaDB server and read back byte for byte:
// random hostile ones, and text loaded with the README's command.
#include "core/sqltext.h"
#include "tests/support/mariadbserver.h"
#include "tests/support/textoracles.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <QByteArray>
#include <QtGlobal>

#include <gtest/gtest.h>

namespace rowsmith {
namespace {

using namespace std::string_literals;
using Pieces = std::vector<std::string>;

// What quotes, escapes, ends or comments out a statement for the server or for the mariadb client:
// NUL, line breaks, the client's delimiter and backslash commands, comment starters.
const Pieces syntaxPieces = {
    "\0"s,  "'",   "''",   "\\",        "\\'",          "'\\", "\\\\", "`",   "\"",
    "\r\n", "\r",  "\n",   "\t",        "\x1A",         ";",   "--",   "-- ", "#",
    "/*",   "*/",  "/*!",  "delimiter", "DELIMITER //", "//",  "\\g",  "\\G", "\\q",
    "\\.",  "\\N", "NULL", "); \r\n"};

// UTF-8 of every length, at the edges of each length, and characters that look like line breaks
// or a byte-order mark.
const Pieces multiBytePieces = {"é",          "ß",      "€",      "中",     "😀",
                                "\u0080",     "\u07FF", "\u0800", "\uFFFF", "\U00010000",
                                "\U0010FFFF", "\u0085", "\u2028", "\uFEFF"};

// Bytes that are not UTF-8: lone continuation bytes, a lone lead byte, truncated sequences, an
// overlong NUL, a surrogate, a code point past U+10FFFF, bytes that never occur.
const Pieces invalidUtf8Pieces = {"\x80",         "\xBF",     "\xC3",         "\xE2\x82",
                                  "\xF0\x9F\x98", "\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80",
                                  "\xFE",         "\xFF"};

// Random values made mostly of the pieces above, now and then with a long run of one piece.
class HostileText final {
public:
    HostileText(std::uint64_t seed, bool anyBytes)
        : random_(seed), kinds_({40, 20, 15, anyBytes ? 15.0 : 0.0, anyBytes ? 8.0 : 0.0, 2}) {}

    std::string value() {
        std::string value;
        for (int n = std::uniform_int_distribution(0, 24)(random_); n > 0; --n)
            value += piece();
        return value;
    }

private:
    // The indexes of kinds_'s weights.
    enum Kind { syntaxPiece, multiByteCharacter, plainWord, invalidSequence, anyByte, longRun };

    std::string piece() {
        auto kind = static_cast<Kind>(kinds_(random_));
        if (kind != longRun)
            return single(kind);
        while (kind == longRun)
            kind = static_cast<Kind>(kinds_(random_));
        const std::string once = single(kind);
        std::string run;
        for (int n = std::uniform_int_distribution(100, 3000)(random_); n > 0; --n)
            run += once;
        return run;
    }

    std::string single(Kind kind) {
        switch (kind) {
        case syntaxPiece:
            return pick(syntaxPieces);
        case multiByteCharacter:
            return pick(multiBytePieces);
        case invalidSequence:
            return pick(invalidUtf8Pieces);
        case anyByte:
            return std::string(1,
                               static_cast<char>(std::uniform_int_distribution(0, 255)(random_)));
        default: // plainWord
            return letters();
        }
    }

    std::string letters() {
        std::string text;
        for (int n = std::uniform_int_distribution(1, 8)(random_); n > 0; --n)
            text += static_cast<char>('a' + std::uniform_int_distribution(0, 25)(random_));
        return text;
    }

    const std::string& pick(const Pieces& pieces) {
        return pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random_)];
    }

    std::mt19937_64 random_;
    std::discrete_distribution<int> kinds_;
};

std::string hex(const std::string& bytes) {
    return QByteArray::fromStdString(bytes).toHex().toUpper().toStdString();
}

// "seq<TAB>hex" lines, as the client prints them, by sequence number.
std::map<std::size_t, std::string> storedHex(const std::string& rows) {
    std::map<std::size_t, std::string> stored;
    std::istringstream lines(rows);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t tab = line.find('\t');
        stored[std::stoul(line.substr(0, tab))] = line.substr(tab + 1);
    }
    return stored;
}

// The hex from shortly before the first difference on, at most a few lines of it.
std::string excerpt(const std::string& hex, std::size_t from) {
    constexpr std::size_t shown = 240;
    return (from > 0 ? "..." : "") + hex.substr(from, shown) +
           (hex.size() > from + shown ? "..." : "");
}

std::string describeMismatch(std::size_t seq, const std::string& sent, const std::string& stored) {
    const auto differ = static_cast<std::size_t>(
        std::mismatch(sent.begin(), sent.end(), stored.begin(), stored.end()).first - sent.begin());
    const std::size_t from = differ / 2 * 2 - std::min<std::size_t>(differ / 2 * 2, 32);
    return "value " + std::to_string(seq) + " of " + std::to_string(sent.size() / 2) +
           " bytes differs from byte " + std::to_string(differ / 2) + " on:\n  sent   " +
           excerpt(sent, from) + "\n  stored " + excerpt(stored, from) + "\n";
}

// The first values that were not stored byte for byte, and how many there are; empty when
// every value was.
std::string mismatches(const std::vector<std::string>& values,
                       const std::map<std::size_t, std::string>& stored) {
    std::string report;
    int wrong = 0;
    for (std::size_t seq = 0; seq < values.size(); ++seq) {
        const auto found = stored.find(seq);
        const std::string sent = hex(values[seq]);
        const std::string got = found == stored.end() ? "(no row)" : found->second;
        if (got != sent && ++wrong <= 3)
            report += describeMismatch(seq, sent, got);
    }
    if (wrong > 0 || stored.size() != values.size())
        report += std::to_string(wrong) + " of " + std::to_string(values.size()) +
                  " values differ; " + std::to_string(stored.size()) + " rows stored\n";
    return report;
}

// One statement per value, with the value's sequence number in the column seq.
std::string scriptOf(const std::vector<std::string>& values) {
    const RowFormat format = sqlRowFormat("t", {"seq", "v"});
    std::string script;
    for (std::size_t seq = 0; seq < values.size(); ++seq) {
        const std::string row[] = {std::to_string(seq), values[seq]};
        test::appendRow(script, format, row);
    }
    return script;
}

// Loads the script of the values with the given client character set into a fresh table and
// reads them back. Returns what went wrong: the client's error and the values that did not come
// back byte for byte; empty when every value did.
std::string roundTrip(const std::string& columnType, const std::string& characterSet,
                      const std::vector<std::string>& values) {
    auto& server = test::mariaDbServer();
    const std::string table = "CREATE OR REPLACE TABLE roundtrip.t (seq INT PRIMARY KEY, v " +
                              columnType + ") CHARACTER SET utf8mb4";
    server.query({}, "CREATE DATABASE IF NOT EXISTS roundtrip; " + table);
    std::string clientError;
    try {
        server.load("roundtrip", scriptOf(values), characterSet);
    } catch (const std::runtime_error& error) {
        clientError = error.what();
    }
    return clientError +
           mismatches(values, storedHex(server.query("roundtrip", "SELECT seq, HEX(v) FROM t")));
}

struct RoundTripCase {
    const char* name;
    const char* columnType;
    const char* characterSet; // of the client
    bool anyBytes;            // otherwise valid UTF-8 only
};

void PrintTo(const RoundTripCase& roundTripCase, std::ostream* out) {
    *out << roundTripCase.name;
}

class SqlRoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(SqlRoundTripTest, RandomHostileValuesComeBackByteForByte) {
    constexpr std::uint64_t firstSeed = 20240611;
    constexpr int batches = 3;
    constexpr int valuesPerBatch = 400;
    const RoundTripCase& param = GetParam();
    for (std::uint64_t seed = firstSeed; seed < firstSeed + batches; ++seed) {
        HostileText text(seed, param.anyBytes);
        std::vector<std::string> values;
        for (int i = 0; i < valuesPerBatch; ++i)
            values.push_back(text.value());
        const std::string report = roundTrip(param.columnType, param.characterSet, values);
        EXPECT_TRUE(report.empty()) << "seed " << seed << ", " << param.columnType << " over a "
                                    << param.characterSet << " client:\n"
                                    << report;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Columns, SqlRoundTripTest,
    ::testing::Values(RoundTripCase{"AnyBytesInBlobOverBinary", "LONGBLOB", "binary", true},
                      RoundTripCase{"AnyBytesInBlobOverUtf8mb4", "LONGBLOB", "utf8mb4", true},
                      RoundTripCase{"Utf8InTextOverUtf8mb4", "LONGTEXT", "utf8mb4", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Sets the locale of the clients that a test starts; restores it afterwards.
class ClientLocale final {
public:
    explicit ClientLocale(const char* locale)
        : wasSet_(qEnvironmentVariableIsSet("LC_ALL")), saved_(qgetenv("LC_ALL")) {
        qputenv("LC_ALL", locale);
    }
    ~ClientLocale() {
        if (wasSet_)
            qputenv("LC_ALL", saved_);
        else
            qunsetenv("LC_ALL");
    }
    ClientLocale(const ClientLocale&) = delete;
    ClientLocale& operator=(const ClientLocale&) = delete;

private:
    bool wasSet_;
    QByteArray saved_;
};

// The README's load command, "mariadb --binary-mode --default-character-set=utf8mb4": without the
// character set the client would take latin1 from the C locale and utf8mb3 from a UTF-8 one.
TEST(ReadmeLoadCommand, KeepsUmlautsAndEmojiWhateverTheLocale) {
    for (const char* locale : {"C", "C.UTF-8"}) {
        const ClientLocale clientLocale(locale);
        EXPECT_EQ(roundTrip("TEXT", "utf8mb4", {"Größe", "😀", "Größe 😀 ß"}), "")
            << "LC_ALL=" << locale;
    }
}

} // namespace
} // namespace rowsmith
