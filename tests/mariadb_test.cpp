// Exported SQL scripts loaded into a real MariaDB server.
#include "columns/columntable.h"
#include "columns/typetable.h"
#include "core/usernames.h"
#include "core/wordlists.h"
#include "generators/typeeditor.h"
#include "tests/support/mariadbserver.h"
#include "tests/support/recordingdialogs.h"
#include "tests/support/scriptedtypes.h"
#include "tests/support/tabletext.h"
#include "tests/support/wordlistsandbox.h"
#include "tests/support/xmlreader.h"

#include <set>
#include <sstream>

#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace rowsmith {
namespace {

using test::mariaDbServer;

// Uppercase hexadecimal of each byte, high half first, in the form MariaDB's HEX() gives, so
// stored values compare byte for byte with no character set in the way; "'" (0x27) becomes "27".
// Bytes are read as unsigned so those above 0x7F index the table correctly.
std::string hex(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char byte : bytes) {
        out += digits[byte >> 4];
        out += digits[byte & 15];
    }
    return out;
}

class MariaDbLoadTest : public ::testing::Test {
protected:
    // Names the columns through the shared test support, with the scripted types given to the
    // table.
    void addColumns(const std::vector<std::string>& names) { test::addNamedColumns(table, names); }

    test::RecordingDialogs dialogs;
    QWidget window;
    ColumnTable table{&window, QRect(5, 30, 630, 450), test::scriptedTypes()};
};

TEST_F(MariaDbLoadTest, HostileNamesAndValuesArriveByteForByte) {
    // Each inner list holds one column's four scripted values, which the rows take in turn.
    const std::vector<std::vector<std::string>> values = {
        {"O'Brien", "Côte d'Ivoire", "''", "'); DROP TABLE x; --"},
        {"C:\\dir\\", "\\'", "\\\\n", "ends with \\"},
        {"back`tick", "`", "/* not a comment */", "-- nor this"},
        {"  two  blanks  ", "tab\there", "cr\r\nlf", "a\r\nDELIMITER //\r\nb;"},
        {"Größe", "\xF0\x9F\x98\x80", "", "\"double\""},
    };
    // Names with a quote, a backslash, a backtick, a space and non-ASCII letters, each of which
    // the export must quote correctly.
    addColumns({"it's", "back\\slash", "tick`tick", "two words", "Größe"});
    test::scriptColumns(table, values);
    // In the CREATE TABLE below, the backticks of this name are doubled inside the quoted
    // identifier.
    table.tableNameField()->setText("it's `my` table");
    // Eight rows run through the four values twice, which the expected text repeats with row % 4.
    table.quantityField()->setText("8");

    auto& server = mariaDbServer();
    server.query({}, "CREATE DATABASE export_test");
    server.query("export_test", R"sql(
        CREATE TABLE `it's ``my`` table` (
            seq INT AUTO_INCREMENT PRIMARY KEY,
            `it's` TEXT, `back\slash` TEXT, `tick``tick` TEXT, `two words` TEXT, `Größe` TEXT
        ) CHARACTER SET utf8mb4)sql");
    server.load("export_test", test::wholeSql(table));

    // HEX keeps the comparison free of escaping and character sets; ORDER BY seq gives the rows in
    // the order they were inserted.
    const std::string stored = server.query("export_test", R"sql(
        SELECT HEX(`it's`), HEX(`back\slash`), HEX(`tick``tick`), HEX(`two words`), HEX(`Größe`)
        FROM `it's ``my`` table` ORDER BY seq)sql");
    std::string expected;
    // Row r of column c holds values[c][r % 4]: row 5 of the first column is "Côte d'Ivoire";
    // columns are separated by tabs and each row ends with a newline.
    for (std::size_t row = 0; row < 8; ++row) {
        for (std::size_t column = 0; column < values.size(); ++column)
            expected += hex(values[column][row % 4]) + (column + 1 < values.size() ? "\t" : "\n");
    }
    EXPECT_EQ(stored, expected);
}

TEST_F(MariaDbLoadTest, EveryRowOfRandomPricesArrivesWithinItsBounds) {
    addColumns({"Column 1", "label"});
    // The range fields are taken after the type is chosen, so they are those of the price column.
    table.rows()[0]->typeList->setCurrentIndex(type::randomPrice);
    auto& range = table.rows()[0]->column->state<RangeState>();
    range.fields[0]->setText("1.5");
    range.fields[1]->setText("99.99");
    table.quantityField()->setText("2500");

    auto& server = mariaDbServer();
    server.query({}, "CREATE DATABASE prices");
    server.query("prices", "CREATE TABLE mytable (`Column 1` DECIMAL(10,2), label TEXT)");
    server.load("prices", test::wholeSql(table));

    // Expected: 2500 rows, both bound checks true (1), and a label of 'v' in every row.
    EXPECT_EQ(server.query("prices", "SELECT COUNT(*), MIN(`Column 1`) >= 1.5, "
                                     "MAX(`Column 1`) <= 99.99, SUM(label = 'v') FROM mytable"),
              "2500\t1\t1\t2500\n");
}

// A table with real keys and constraints, as most user tables have: every row of 100,000 of the
// usual mix loads, with a unique, non-blank user name in each.
TEST(MariaDbKeysTest, ManyRowsOfTheUsualMixLoadIntoATableWithUniqueUserNames) {
    // The real word lists are used for this test; the folder, cache and user name registry are
    // reset here and again at the end so that other tests see their own state.
    const std::string programFolder = wordListFolder();
    setWordListFolder(ROWSMITH_WORDLIST_SOURCE_DIR);
    clearWordListCache();
    clearUsernameRegistry();
    test::RecordingDialogs dialogs;
    QWidget window;
    ColumnTable table(&window, QRect(5, 30, 630, 450));
    // Indexes used below: 0 is id, 1 price, 5 words and 6 n.
    const std::vector<std::pair<const char*, type::Index>> mix{
        {"id", type::incremental}, {"price", type::randomPrice}, {"city", type::city},
        {"email", type::email},    {"user", type::username},     {"words", type::loremIpsum},
        {"n", type::numberRange}};
    for (const auto& [name, type] : mix) {
        table.addColumn();
        table.rows().back()->nameField->setText(name);
        table.rows().back()->typeList->setCurrentIndex(type);
    }
    // The counter starts at 1, so the ids run from 1 to 100,000, as the MIN and MAX below check.
    table.rows()[0]->column->state<CounterState>().fields[0]->setText("1");
    table.rows()[1]->column->state<RangeState>().fields[0]->setText("9.99");
    table.rows()[1]->column->state<RangeState>().fields[1]->setText("19.99");
    // Five words per row in the lorem ipsum column.
    table.rows()[5]->column->state<LoremState>().fields[0]->setText("5");
    // Integers from -1000 to 1000, which fit the INT column.
    table.rows()[6]->column->state<RangeState>().fields[0]->setText("-1000");
    table.rows()[6]->column->state<RangeState>().fields[1]->setText("1000");
    table.quantityField()->setText("100000");

    auto& server = mariaDbServer();
    server.query({}, "CREATE DATABASE keyed");
    server.query("keyed", R"sql(
        CREATE TABLE mytable (
            id BIGINT PRIMARY KEY,
            price DECIMAL(7,2),
            city VARCHAR(100),
            email VARCHAR(254),
            user VARCHAR(32) NOT NULL,
            words TEXT,
            n INT,
            UNIQUE KEY (user),
            CHECK (CHAR_LENGTH(user) > 0)
        ) CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci)sql");
    // One transaction: the rows load in seconds, not minutes, and all or none of them do.
    server.load("keyed", "SET autocommit=0;\n" + test::wholeSql(table) + "COMMIT;\n");

    // A count of distinct user names equal to the row count shows every name is unique; the UNIQUE
    // key and the CHECK would already have stopped a load with a duplicate or blank one.
    EXPECT_EQ(server.query("keyed", "SELECT COUNT(*), COUNT(DISTINCT user), MIN(id), MAX(id) "
                                    "FROM mytable"),
              "100000\t100000\t1\t100000\n");
    // No message box was shown while building 100,000 rows.
    EXPECT_TRUE(dialogs.messages.empty());
    setWordListFolder(programFolder);
    clearWordListCache();
    clearUsernameRegistry();
}

// A city list saved as Latin-1, exported as SQL and as XML: every row loads, with U+FFFD for each
// Latin-1 byte, and the XML document holds the same words.
TEST(MariaDbWordListTest, ALatin1ListLoadsWholeAndTheXmlHoldsTheSameWords) {
    test::RecordingDialogs dialogs;
    test::WordListSandbox sandbox;
    // Each of 0xFC, 0xF6 and 0xE3 is a Latin-1 byte that is not valid UTF-8 where it stands; lines
    // end in CRLF.
    sandbox.write("cities.txt", "Lima\r\nZ\xFCrich\r\nK\xF6ln\r\nS\xE3o Paulo\r\n");
    // The UTF-8 encoding of U+FFFD, the replacement character.
    const std::string bad = "\xEF\xBF\xBD";
    const std::set<std::string> repaired{"Lima", "Z" + bad + "rich", "K" + bad + "ln",
                                         "S" + bad + "o Paulo"};
    QWidget window;
    ColumnTable table(&window, QRect(5, 30, 630, 450));
    table.addColumn();
    table.rows()[0]->nameField->setText("city");
    table.rows()[0]->typeList->setCurrentIndex(type::city);
    table.quantityField()->setText("300");

    auto& server = mariaDbServer();
    server.query({}, "CREATE DATABASE latin1_list");
    server.query("latin1_list", "CREATE TABLE mytable (city VARCHAR(100)) CHARACTER SET utf8mb4");
    server.load("latin1_list", test::wholeSql(table));
    // One hexadecimal value per line, one line per row.
    std::istringstream stored(server.query("latin1_list", "SELECT HEX(city) FROM mytable"));
    std::multiset<std::string> sqlValues;
    for (std::string line; std::getline(stored, line);)
        sqlValues.insert(line);
    std::set<std::string> repairedHex;
    for (const std::string& word : repaired)
        repairedHex.insert(hex(word));
    EXPECT_EQ(sqlValues.size(), 300u);
    // Each of four words is drawn at least once in 300 rows, but for a chance below 1e-36.
    EXPECT_EQ(std::set<std::string>(sqlValues.begin(), sqlValues.end()), repairedHex);

    std::multiset<std::string> xmlValues;
    // The table has one column, so each element's attributes give one value per row.
    for (const test::XmlElement& element : test::readXml(test::wholeXml(table)).elements) {
        for (const auto& [name, value] : element.attributes)
            xmlValues.insert(value);
    }
    EXPECT_EQ(xmlValues.size(), 300u);
    EXPECT_EQ(std::set<std::string>(xmlValues.begin(), xmlValues.end()), repaired);
    // Two exports, one box: the list was read once.
    EXPECT_EQ(dialogs.messages, (std::vector<test::ShownMessage>{test::notUtf8("cities.txt", 2)}));
}

} // namespace
} // namespace rowsmith
