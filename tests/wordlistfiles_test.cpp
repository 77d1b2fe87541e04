// One format test for every word list the program ships: what the build copies beside the
// executable must be clean UTF-8 text, one entry a line, without duplicates.
#include "core/wordlists.h"
#include "tests/support/wordlistitems.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

namespace rowsmith {
namespace {

namespace fs = std::filesystem;

// Both folders come from the build as preprocessor definitions: the folder the lists are kept in
// and the folder holding the built program.
const fs::path sourceFolder = ROWSMITH_WORDLIST_SOURCE_DIR;
const fs::path programFolder = ROWSMITH_PROGRAM_DIR;

// Every list the program asks for; the folder test below expects these file names and no other
// files.
const std::vector<WordListFile> shippedLists{
    wordlist::femNames, wordlist::mascNames, wordlist::cities,      wordlist::countries,
    wordlist::hobbies,  wordlist::emailName, wordlist::emailDomain, wordlist::randomWords};

std::string readBytes(const fs::path& path) {
    // Read as binary so carriage returns and every other byte reach the checks unchanged.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Splits on newline only; a last line without a newline still counts, and a final newline adds no
// empty entry.
std::vector<std::string> linesOf(const std::string& bytes) {
    std::vector<std::string> lines;
    std::istringstream stream(bytes);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

// Well-formed UTF-8 without overlong forms, surrogates or code points above U+10FFFF.
bool isUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        char32_t point = 0;
        // ASCII bytes stand alone. Leads C0 and C1 would only give overlong two-byte forms, so
        // two-byte leads start at C2, and leads above F4 would exceed U+10FFFF.
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            point = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            point = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            point = lead & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is rejected before any byte past the end is
        // read.
        if (i + length > text.size())
            return false;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            point = (point << 6) | (next & 0x3F);
        }
        // Overlong three- and four-byte forms and surrogates only show once the point is decoded:
        // ED A0 80 decodes to 0xD800 and is rejected.
        if ((length == 3 && point < 0x800) || (length == 4 && point < 0x10000) ||
            (point >= 0xD800 && point <= 0xDFFF) || point > 0x10FFFF)
            return false;
        i += static_cast<std::size_t>(length);
    }
    return true;
}

TEST(ShippedWordLists, TheFolderHoldsExactlyTheListsTheProgramAsksFor) {
    std::set<std::string> expected;
    for (const auto& list : shippedLists)
        expected.insert(std::string(list.fileName));
    std::set<std::string> found;
    // Anything else in the folder, a stray file or a list no longer asked for, makes the two sets
    // differ.
    for (const auto& entry : fs::directory_iterator(sourceFolder))
        found.insert(entry.path().filename().string());
    EXPECT_EQ(found, expected);
}

class ShippedWordListTest : public ::testing::TestWithParam<WordListFile> {
protected:
    // Each case reads its file once, when the fixture is constructed, and both tests of the case
    // use these bytes.
    std::string bytes = readBytes(sourceFolder / GetParam().fileName);
};

TEST_P(ShippedWordListTest, IsCleanUtf8WithOneEntryALineAndNoDuplicates) {
    // An assertion, so a missing or empty file stops the case before the later checks run on
    // nothing.
    ASSERT_FALSE(bytes.empty());
    EXPECT_TRUE(isUtf8(bytes));
    EXPECT_FALSE(bytes.starts_with("\xEF\xBB\xBF")) << "byte-order mark";
    EXPECT_TRUE(bytes.ends_with("\n"));
    // Built with an explicit length of three so the NUL byte is searched for too; without it the
    // string would end before the NUL.
    EXPECT_EQ(bytes.find_first_of(std::string("\r\t\0", 3)), std::string::npos);
    std::set<std::string> seen;
    for (const auto& line : linesOf(bytes)) {
        EXPECT_FALSE(line.empty()) << "empty line";
        EXPECT_FALSE(line.starts_with(' ') || line.ends_with(' ')) << '"' << line << '"';
        EXPECT_TRUE(seen.insert(line).second) << "duplicate: " << line;
    }
    // Every line is a word for the program, in file order.
    const WordList list = parseWordList(bytes);
    // The parser must keep exactly the distinct lines counted above, neither dropping nor merging
    // any.
    ASSERT_EQ(list.count(), static_cast<int>(seen.size()));
    EXPECT_EQ(test::itemOrEmpty(list, 0), linesOf(bytes).front());
}

TEST_P(ShippedWordListTest, TheBuildCopiedItBesideTheProgram) {
    // The copy beside the program must be byte for byte the file in the source folder.
    EXPECT_EQ(readBytes(programFolder / GetParam().fileName), bytes);
}

INSTANTIATE_TEST_SUITE_P(Lists, ShippedWordListTest, ::testing::ValuesIn(shippedLists),
                         [](const auto& info) { return std::string(info.param.key); });

TEST(ShippedWordLists, DomainsAreReservedForExamplesAndTests) {
    for (const auto& domain : linesOf(readBytes(sourceFolder / wordlist::emailDomain.fileName))) {
        // Only the example domains and names under the .example and .test endings pass, so
        // generated addresses cannot point at real mail hosts.
        const bool reserved = domain == "example.com" || domain == "example.net" ||
                              domain == "example.org" || domain.ends_with(".example.com") ||
                              domain.ends_with(".example.net") ||
                              domain.ends_with(".example.org") || domain.ends_with(".example") ||
                              domain.ends_with(".test");
        EXPECT_TRUE(reserved) << domain;
        EXPECT_EQ(domain.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789.-"),
                  std::string::npos)
            << domain;
    }
}

TEST(ShippedWordLists, EmailLocalPartsAreLowerCaseLettersDigitsAndInnerDots) {
    for (const auto& local : linesOf(readBytes(sourceFolder / wordlist::emailName.fileName))) {
        EXPECT_EQ(local.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789."),
                  std::string::npos)
            << local;
        // A dot may appear only between other characters, never first, last or twice in a row.
        EXPECT_FALSE(local.starts_with('.') || local.ends_with('.') ||
                     local.find("..") != std::string::npos)
            << local;
    }
}

} // namespace
} // namespace rowsmith
