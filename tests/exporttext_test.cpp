// The text pieces of the SQL script and the XML document, without any widget.
#include "core/numbers.h"
#include "core/sqltext.h"
#include "core/xmltext.h"
#include "tests/support/textoracles.h"

#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace rowsmith {
namespace {

using test::appendRow;
using test::appendSqlString;
using test::appendXmlAttributeValue;

// An input text and the exact output expected for it, the output including the "<" that appended
// puts in front.
struct Rewrite {
    std::string in;
    std::string out;
};

using AppendFunction = void (*)(std::string&, std::string_view);

// Starting the output with "<" checks that the function appends after text already there instead
// of replacing it. For example, appended(appendSqlString, "O'Brien") gives "<'O''Brien'".
std::string appended(AppendFunction append, const std::string& text) {
    std::string out = "<";
    append(out, text);
    return out;
}

// Random rows of 0 to 4 values, each empty, plain, or holding one of the bytes that SQL or XML
// rewrite: a row of plain values takes another way than a row with one special value.
std::vector<std::vector<std::string>> randomRows() {
    // Two pieces are joined per value, so a value is empty, one piece or two. "\x80" is a lone
    // byte from 0x80 on, and "Größe" holds multi-byte UTF-8, so both plain and rewritten paths get
    // values.
    const std::string pieces[] = {"",        "Tom",  "9.99",  "a longer value of words",
                                  "O'Brien", "C:\\", "<",     "&",
                                  "\"",      "\t",   "Größe", "\x80"};
    // The fixed seed gives the same rows on every run, so a failure repeats.
    std::mt19937 random(2024);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < 2000; ++r) {
        // r % 5 makes the row sizes cycle through 0, 1, 2, 3 and 4. A row never has more values
        // than the four columns of the formats that use these rows.
        std::vector<std::string> row(static_cast<std::size_t>(r % 5));
        for (std::string& value : row)
            value = pieces[pick(random)] + pieces[pick(random)];
        rows.push_back(row);
    }
    return rows;
}

TEST(SqlText, StringLiteralsDoubleApostrophesAndBackslashesOnly) {
    const Rewrite cases[] = {
        {"", "<''"},
        {"plain text", "<'plain text'"},
        {"O'Brien", "<'O''Brien'"},
        {"Côte d'Ivoire", "<'Côte d''Ivoire'"},
        {"C:\\dir\\", "<'C:\\\\dir\\\\'"},
        {"\\'", "<'\\\\'''"},
        {"''", "<''''''"},
        {"a`b\"c;\r\n-- x", "<'a`b\"c;\r\n-- x'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(appended(appendSqlString, c.in), c.out) << c.in;
}

// Every byte value at every position of texts up to and across the sixteen-byte vectors that the
// plain-text check reads at once, against the simple definition: ' and \ are doubled.
TEST(SqlText, StringLiteralsMatchTheSimpleRewriteForEveryByteAtEveryPosition) {
    // Lengths 1 to 40 cover texts shorter than one sixteen-byte block, exactly one or two blocks,
    // and tails past two blocks. That is 820 × 256 = 209,920 cases in all.
    for (std::size_t length = 1; length <= 40; ++length) {
        for (std::size_t at = 0; at < length; ++at) {
            for (int byte = 0; byte < 256; ++byte) {
                std::string in(length, 'x');
                in[at] = static_cast<char>(byte);
                // Example: length 3, at 1, byte ' gives in "x'x". out is first "<'x'x'". Inserting
                // one more ' at at + 2 = 3 (after "<'") gives "<'x''x'".
                const bool doubled = in[at] == '\'' || in[at] == '\\';
                std::string out = "<'" + in + "'";
                out.insert(at + 2, doubled ? 1 : 0, in[at]);
                // ASSERT stops at the first wrong case, so a broken rewrite reports one case and
                // not thousands.
                ASSERT_EQ(appended(appendSqlString, in), out) << length << ' ' << at << ' ' << byte;
            }
        }
    }
}

TEST(SqlText, IdentifiersDoubleBackticksOnly) {
    // Only backticks are doubled. For example, "a`b``" becomes `a``b````` once wrapped.
    // Apostrophes, backslashes and non-ASCII bytes stay.
    const Rewrite cases[] = {
        {"", "<``"},
        {"Column 1", "<`Column 1`"},
        {"a`b``", "<`a``b`````"},
        {"it's \\ Größe", "<`it's \\ Größe`"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(appended(appendSqlIdentifier, c.in), c.out) << c.in;
}

TEST(SqlText, StatementsKeepEveryPieceAlsoWithoutColumns) {
    // Each statement ends in "; \r\n", with a blank before CR LF. An empty table name and no
    // columns still give every fixed piece: "INSERT `` () VALUES(); \r\n".
    std::string out;
    appendRow(out, sqlRowFormat("mytable", {"id", "name"}), std::vector<std::string>{"1", "Tom"});
    appendRow(out, sqlRowFormat("", {}), {});
    EXPECT_EQ(out, "INSERT `mytable` (`id`,`name`) VALUES('1','Tom'); \r\n"
                   "INSERT `` () VALUES(); \r\n");
}

// A statement is the head, the values as string literals with commas between them, and its end.
TEST(SqlText, StatementsAreTheirValuesAsStringLiterals) {
    // One format serves all 2000 rows. The head lists all four columns even when a row has fewer
    // values or none.
    const RowFormat format = sqlRowFormat("t", {"a", "b", "c", "d"});
    for (const auto& row : randomRows()) {
        // The expected text is built with appendSqlString itself, so this test checks how a
        // statement is assembled. The tests above pin down the escaping.
        std::string expected = "<INSERT `t` (`a`,`b`,`c`,`d`) VALUES(";
        for (std::size_t i = 0; i < row.size(); ++i) {
            // A comma goes only before the second and later values, so a row of zero values gives
            // "VALUES()".
            expected += i > 0 ? "," : "";
            appendSqlString(expected, row[i]);
        }
        expected += "); \r\n";
        std::string out = "<";
        appendRow(out, format, row);
        ASSERT_EQ(out, expected);
    }
}

TEST(XmlText, SanitizeNameKeepsOnlyAsciiLettersDigitsAndUnderscores) {
    // Each byte outside ASCII letters, digits and "_" is dropped, one byte at a time. That is why
    // "Größe" becomes "Gre": both bytes of ö and of ß go. A leading digit is kept here ("1st").
    const Rewrite cases[] = {
        {"my table-2", "mytable2"}, {"Price (EUR)", "PriceEUR"},
        {"Größe", "Gre"},           {"1st", "1st"},
        {"a_b.c:d", "a_bcd"},       {" -.", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sanitizeName(c.in), c.out) << c.in;
}

TEST(XmlText, NamesThatCannotStartAnXmlNameOrDeclareANamespaceGetAnUnderscore) {
    // The cases expect an "_" in front when the sanitized name is empty, starts with a digit, or
    // is exactly "xmlns". This is checked after removing blanks and colons, so "xml ns" and
    // "xmlns:" also get one. "xml", "xmlnsx", "XMLNS", "xmlns_2" and "_xmlns" stay as they are.
    // "xmlns:x" becomes "xmlnsx".
    const Rewrite cases[] = {
        {"1st", "_1st"},
        {"", "_"},
        {"-.-", "_"},
        {"_x", "_x"},
        {"my table", "mytable"},
        {"Größe", "Gre"},
        {"9 Größe", "_9Gre"},
        {"xml", "xml"},
        {"xmlns", "_xmlns"},
        {"xml ns", "_xmlns"},
        {"xmlns:", "_xmlns"},
        {"_xmlns", "_xmlns"},
        {"xmlnsx", "xmlnsx"},
        {"xmlns:x", "xmlnsx"},
        {"XMLNS", "XMLNS"},
        {"xmlns_2", "xmlns_2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(xmlName(c.in), c.out) << c.in;
}

// A name already taken gets the next suffix "_2", "_3" … that is still free, in column order. For
// {"a","a","a_2"}, the second "a" becomes "a_2", so the third must become "a_2_2". For
// {"1st","_1st","","!"}, the clash of "_1st" gives "_1st_2", and "!" sanitizes to "_", which
// clashes with "" made "_", so it becomes "__2".
TEST(XmlText, AttributeNamesThatComeOutTheSameGetNumberedInTableOrder) {
    struct Case {
        std::vector<std::string> columns;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {{"a b", "ab", "a-b"}, {"ab", "ab_2", "ab_3"}},
        {{"a", "a", "a_2"}, {"a", "a_2", "a_2_2"}},
        {{"a_2", "a", "a"}, {"a_2", "a", "a_3"}},
        {{"1st", "_1st", "", "!"}, {"_1st", "_1st_2", "_", "__2"}},
        {{"Column 1", "Column 2"}, {"Column1", "Column2"}},
        {{"xmlns", "_xmlns", "xml:ns", "xmlns"}, {"_xmlns", "_xmlns_2", "_xmlns_3", "_xmlns_4"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(xmlAttributeNames(c.columns), c.names) << c.columns.front();
}

TEST(XmlText, AttributeValuesEscapeMarkupAndReplaceWhatXmlCannotHold) {
    // U+FFFD, the replacement character, as UTF-8.
    const std::string replacement = "\xEF\xBF\xBD";
    // & < > " become entities, while ' stays. Tab, LF and CR become character references, and
    // other bytes below 0x20, NUL included, are replaced. Valid multi-byte UTF-8 and 0x7F pass.
    // "&amp;" is escaped again, not recognised. Each byte of a cut-off or disallowed sequence gets
    // its own replacement, so the four-byte case yields four.
    const Rewrite cases[] = {
        {"Tom", "<Tom"},
        {"a&b<c>d\"e'f", "<a&amp;b&lt;c&gt;d&quot;e'f"},
        {"&amp;", "<&amp;amp;"},
        {"\t\n\r", "<&#9;&#10;&#13;"},
        {"Größe \xF0\x9F\x98\x80 \x7F", "<Größe \xF0\x9F\x98\x80 \x7F"},
        {std::string("a\0b\x1F", 4), "<a" + replacement + "b" + replacement},
        {"\xC3", "<" + replacement},
        {"\xC3(", "<" + replacement + "("},
        {"\xC0\x80", "<" + replacement + replacement},
        {"\xED\xA0\x80", "<" + replacement + replacement + replacement},
        {"\xEF\xBF\xBE!", "<" + replacement + replacement + replacement + "!"},
        {"\xF4\x90\x80\x80", "<" + replacement + replacement + replacement + replacement},
    };
    for (const auto& c : cases)
        EXPECT_EQ(appended(appendXmlAttributeValue, c.in), c.out) << c.in;
}

// Every byte value at every position of texts up to and across the sixteen-byte vectors that the
// plain-text check reads at once: a text stays as it is exactly when its byte is none of the
// special ones (a lone byte from 0x80 on is no valid UTF-8 and is replaced).
TEST(XmlText, AttributeValuesChangeExactlyForTheSpecialBytesAtEveryPosition) {
    // The bytes that change a text: all below 0x20, each from 0x80 on (alone, no valid UTF-8), and
    // & < > ". The apostrophe is not among them.
    const auto special = [](int byte) {
        return byte < 0x20 || byte >= 0x80 || byte == '&' || byte == '<' || byte == '>' ||
               byte == '"';
    };
    for (std::size_t length = 1; length <= 40; ++length) {
        for (std::size_t at = 0; at < length; ++at) {
            for (int byte = 0; byte < 256; ++byte) {
                std::string in(length, 'x');
                in[at] = static_cast<char>(byte);
                // Only whether the text changed is checked, not what it became. The exact rewrites
                // are in the test above.
                ASSERT_EQ(appended(appendXmlAttributeValue, in) == "<" + in, !special(byte))
                    << length << ' ' << at << ' ' << byte;
            }
        }
    }
}

TEST(XmlText, RowElementsEndEveryAttributeWithABlank) {
    // Every attribute is followed by a blank, so an element ends " />", and one without attributes
    // is "<line />". The element is named line whatever the table ("t"), and column names come out
    // sanitized ("Column 1" becomes "Column1").
    std::string out;
    appendRow(out, xmlRowFormat("t", {"Column 1", "Column 2"}),
              std::vector<std::string>{"1", "<Tom>"});
    appendRow(out, xmlRowFormat("t", {}), {});
    EXPECT_EQ(out, "<line Column1=\"1\" Column2=\"&lt;Tom&gt;\" /><line />");
}

// A row element is its names with their values as attribute values, each followed by a blank.
TEST(XmlText, RowElementsAreTheirValuesAsAttributeValues) {
    // These names are already valid XML names and distinct, so the expected text can use them
    // unchanged.
    const std::vector<std::string> names = {"a", "bb", "c_1", "d"};
    const RowFormat format = xmlRowFormat("t", names);
    for (const auto& row : randomRows()) {
        // The first "<" is the marker that appended also puts in front; the second opens the
        // element.
        std::string expected = "<<line ";
        for (std::size_t i = 0; i < row.size(); ++i) {
            expected += names[i] + "=\"";
            appendXmlAttributeValue(expected, row[i]);
            expected += "\" ";
        }
        expected += "/>";
        std::string out = "<";
        appendRow(out, format, row);
        ASSERT_EQ(out, expected);
    }
}

TEST(RowCount, IsTheQuantityCutToThirtyTwoBits) {
    // Leading blanks are skipped, a "+" is taken, and text after the digits is ignored. An empty
    // or non-numeric text gives 0, and "$10" is read in base 16. Larger numbers keep their low 32
    // bits: 4294967297 = 2^32 + 1 gives 1, and 2^31 wraps to the lowest int32. That value is
    // written as -2147483647 - 1 because 2147483648 is no int literal.
    const std::pair<const char*, std::int32_t> cases[] = {
        {"100", 100},
        {"  12abc", 12},
        {"+7", 7},
        {"", 0},
        {"abc", 0},
        {"-3", -3},
        {"$10", 16},
        {"4294967297", 1},
        {"2147483647", 2147483647},
        {"2147483648", -2147483647 - 1},
    };
    for (const auto& [quantity, rows] : cases)
        EXPECT_EQ(parseInteger32(quantity), rows) << quantity;
}

} // namespace
} // namespace rowsmith
