// buildSql and buildXml of the jobs of a real column table whose columns give scripted values.
#include "columns/columntable.h"
#include "columns/typetable.h"
#include "core/sqltext.h"
#include "core/usernames.h"
#include "engine/rowengine.h"
#include "engine/rowsink.h"
#include "engine/writers.h"
#include "generators/typeeditor.h"
#include "tests/support/recordingdialogs.h"
#include "tests/support/scriptedtypes.h"
#include "tests/support/tabletext.h"
#include "tests/support/textoracles.h"
#include "tests/support/wordlistsandbox.h"
#include "tests/support/xmlreader.h"

#include <algorithm>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace rowsmith {
namespace {

using test::ProtocolEntry;
using test::protocolLog;
using test::scriptColumns;
using test::scripted;
using test::wholeSql;
using test::wholeXml;

// Chooses which whole-text helper build runs.
enum class Writer { Sql, Xml };

// Columns take their values from scripts. Columns without a script give v, and the default table
// name is mytable, as the expected texts show.
class WriterTest : public ::testing::Test {
protected:
    // The protocol log is shared, so it is cleared to let each test check only the entries its own
    // builds add.
    void SetUp() override { protocolLog().clear(); }

    void addColumns(const std::vector<std::string>& names) { test::addNamedColumns(table, names); }
    void setQuantity(const char* text) { table.quantityField()->setText(text); }
    void setTableName(const std::string& name) {
        table.tableNameField()->setText(QString::fromStdString(name));
    }
    std::string build(Writer writer) {
        return writer == Writer::Sql ? wholeSql(table) : wholeXml(table);
    }
    const ColumnObject* column(std::size_t i) { return table.rows().at(i)->column.get(); }
    // Keeps the valueMaker and exported entries in order and drops the rest of the log.
    std::vector<ProtocolEntry> exportMessages() {
        std::vector<ProtocolEntry> messages;
        for (const auto& entry : protocolLog()) {
            if (entry.message == "valueMaker" || entry.message == "exported")
                messages.push_back(entry);
        }
        return messages;
    }

    test::RecordingDialogs dialogs;
    QWidget window;
    ColumnTable table{&window, QRect(5, 30, 630, 450), test::scriptedTypes()};
};

// Each row becomes one INSERT ending in a space and CRLF.
TEST_F(WriterTest, SqlOfTwoRowsIsExactlyTwoStatements) {
    addColumns({"id", "name"});
    scriptColumns(table, {{"1", "2"}, {"Tom", "Bo"}});
    setQuantity("2");
    EXPECT_EQ(wholeSql(table), "INSERT `mytable` (`id`,`name`) VALUES('1','Tom'); \r\n"
                               "INSERT `mytable` (`id`,`name`) VALUES('2','Bo'); \r\n");
}

// Column names are cleaned for XML, so Column 1 becomes Column1, and the document has no line
// breaks.
TEST_F(WriterTest, XmlOfTwoRowsIsExactlyOneLine) {
    addColumns({"Column 1", "Column 2"});
    scriptColumns(table, {{"1", "2"}, {"Tom", "Bo"}});
    setQuantity("2");
    EXPECT_EQ(wholeXml(table),
              "<mytable><line Column1=\"1\" Column2=\"Tom\" /><line Column1=\"2\" Column2=\"Bo\" "
              "/></mytable>");
}

// Without columns the SQL keeps empty name and value lists, and an empty table name becomes _ as
// the XML root.
TEST_F(WriterTest, WithoutColumnsEveryRowKeepsItsFrame) {
    setTableName("");
    setQuantity("2");
    EXPECT_EQ(wholeSql(table), "INSERT `` () VALUES(); \r\nINSERT `` () VALUES(); \r\n");
    EXPECT_EQ(wholeXml(table), "<_><line /><line /></_>");
}

// SQL doubles each backtick inside a quoted name. XML drops characters a name cannot hold and puts
// _ before a leading digit. It numbers a repeated result: a b and ab both clean to ab, so the
// second becomes ab_2.
TEST_F(WriterTest, NamesAreQuotedOrCleanedOncePerExport) {
    addColumns({"it's `x`", "1st", "a b", "ab"});
    setTableName("my `table`-2");
    setQuantity("1");
    EXPECT_EQ(wholeSql(table), "INSERT `my ``table``-2` (`it's ``x```,`1st`,`a b`,`ab`) "
                               "VALUES('v','v','v','v'); \r\n");
    EXPECT_EQ(wholeXml(table),
              "<mytable2><line itsx=\"v\" _1st=\"v\" ab=\"v\" ab_2=\"v\" /></mytable2>");
}

// Pairs the quantity field's text with the number of rows it should give.
class RowCountTest : public WriterTest,
                     public ::testing::WithParamInterface<std::pair<const char*, int>> {};

TEST_P(RowCountTest, QuantityGivesTheRowsFromMakersMadeOnlyWhereThereIsARow) {
    const auto [quantity, rows] = GetParam();
    addColumns({"a", "b"});
    setQuantity(quantity);
    // Both writers are checked on the same table, and the log is cleared before each build.
    for (Writer writer : {Writer::Sql, Writer::Xml}) {
        protocolLog().clear();
        const std::string text = build(writer);

        // The rows come from the columns' value makers, made only where there is a row; the
        // export command, not the build, tells the columns that the export ended.
        std::vector<ProtocolEntry> expected;
        if (rows > 0)
            expected = {{column(0), "valueMaker"}, {column(1), "valueMaker"}};
        EXPECT_EQ(exportMessages(), expected) << quantity;
        if (writer == Writer::Sql) {
            std::string statements;
            for (int row = 0; row < rows; ++row)
                statements += "INSERT `mytable` (`a`,`b`) VALUES('v','v'); \r\n";
            EXPECT_EQ(text, statements) << quantity;
        } else {
            std::string elements;
            for (int row = 0; row < rows; ++row)
                elements += "<line a=\"v\" b=\"v\" />";
            EXPECT_EQ(text, "<mytable>" + elements + "</mytable>") << quantity;
        }
    }
}

// Leading spaces and a plus sign are accepted and trailing text is ignored; empty, non-numeric,
// zero and negative text give no rows. 4294967298 is 2^32 + 2 and gives 2 rows. 2147483648 is 2^31
// and gives none, as a signed 32-bit count would be negative.
INSTANTIATE_TEST_SUITE_P(Quantities, RowCountTest,
                         ::testing::Values(std::pair{"3", 3}, std::pair{"  12abc", 12},
                                           std::pair{"+7", 7}, std::pair{"", 0},
                                           std::pair{"abc", 0}, std::pair{"0", 0},
                                           std::pair{"-3", 0}, std::pair{"4294967298", 2},
                                           std::pair{"2147483648", 0}));

TEST_F(WriterTest, AFailingValueEndsTheBuildWithItsFailure) {
    addColumns({"a", "b", "c"});
    setQuantity("5");
    // The second column's script fails at its value 2. Its std::bad_alloc leaves the build, and
    // the log shows all three value makers were made first.
    scripted(*table.rows()[1]).failAt = 2;
    for (Writer writer : {Writer::Sql, Writer::Xml}) {
        protocolLog().clear();
        EXPECT_THROW(build(writer), std::bad_alloc);
        EXPECT_EQ(exportMessages(), (std::vector<ProtocolEntry>{{column(0), "valueMaker"},
                                                                {column(1), "valueMaker"},
                                                                {column(2), "valueMaker"}}));
    }
}

// Missing word lists are reported on this thread before the rows are made: once a list, in the
// order in which the first row's columns ask for them, and not at all when no row is made.
TEST_F(WriterTest, MissingListsAreReportedOnceInTheOrderOfTheFirstRow) {
    // The sandbox has no list files, so every list the chosen types read is missing.
    const test::WordListSandbox sandbox;
    addColumns({"a", "b", "c", "d"});
    table.rows()[0]->typeList->setCurrentIndex(type::randomGenderName);
    table.rows()[1]->typeList->setCurrentIndex(type::email);
    table.rows()[2]->typeList->setCurrentIndex(type::masculineName);
    table.rows()[3]->typeList->setCurrentIndex(type::city);
    // With no rows, no list is asked for and no box appears.
    setQuantity("0");
    build(Writer::Sql);
    EXPECT_TRUE(dialogs.messages.empty());
    setQuantity("1000");
    // Building both formats shows the second build adds no box.
    for (Writer writer : {Writer::Sql, Writer::Xml})
        build(writer);
    // The random gender name column asks for both name lists and the email column for its name and
    // domain lists. The masculine name list is already reported, so four columns give five boxes.
    EXPECT_EQ(dialogs.messages,
              (std::vector<test::ShownMessage>{
                  test::couldNotOpen("name_fem.txt"), test::couldNotOpen("name_masc.txt"),
                  test::couldNotOpen("email_name.txt"), test::couldNotOpen("email_domain.txt"),
                  test::couldNotOpen("cities.txt")}));
}

// A column of every type, and a second "Username (Unique)": with one seed and a registry that
// starts empty, the text is the same for any number of workers, for blocks that cut the rows
// anywhere.
TEST(Writers, OneSeedGivesTheSameTextForAnyNumberOfWorkers) {
    const test::WordListSandbox sandbox;
    test::RecordingDialogs dialogs;
    for (const char* file :
         {"name_fem.txt", "name_masc.txt", "cities.txt", "countries.txt", "hobbies.txt",
          "email_name.txt", "email_domain.txt", "randomwords.txt"})
        sandbox.write(file, std::string(file) + "-1\nÄ<&'\\\n" + file + "-3\n");
    QWidget window;
    ColumnTable table(&window, QRect(5, 30, 630, 450), standardTypes());
    // One column per standard type in type order, then a second username column, so uniqueness
    // spans two columns.
    for (int type = 0; type < static_cast<int>(standardTypes().size()); ++type) {
        table.addColumn();
        table.rows().back()->typeList->setCurrentIndex(type);
    }
    table.addColumn();
    table.rows().back()->typeList->setCurrentIndex(type::username);
    // Returns the column of the first row with the given type; each type used below was added
    // above.
    const auto field = [&table](type::Index type) -> auto& {
        return *std::find_if(table.rows().begin(), table.rows().end(),
                             [type](const auto& row) { return row->column->typeIndex() == type; })
                    ->get()
                    ->column;
    };
    field(type::numberRange).state<RangeState>().fields[0]->setText("-1000");
    field(type::numberRange).state<RangeState>().fields[1]->setText("1000");
    field(type::loremIpsum).state<LoremState>().fields[0]->setText("7");
    field(type::freeDefinable).state<TextState>().fields[0]->setText("fixed 'text'");
    // This start is 647 below 2147483647, so within 3000 rows the counter reaches that value and
    // wraps, which the search below checks.
    field(type::incremental).state<CounterState>().fields[0]->setText("2147483000");
    field(type::decremental).state<CounterState>().fields[0]->setText("5");
    field(type::randomPrice).state<RangeState>().fields[0]->setText("-1.5");
    field(type::randomPrice).state<RangeState>().fields[1]->setText("99.99");
    table.quantityField()->setText("3000");
    // For each block size, the one-worker text is the reference that two and seven workers must
    // match byte for byte.
    for (const std::int32_t blockRows : {1, 7, 1000, 2048}) {
        std::string one;
        for (const unsigned workers : {1u, 2u, 7u}) {
            ExportJob job = table.exportJob(ExportFormat::Sql);
            job.seed = 20261212;
            job.workers = workers;
            job.blockRows = blockRows;
            // Emptied before every build so that each run hands out the same usernames from the
            // same seed.
            clearUsernameRegistry();
            const std::string sql = test::wholeSql(job);
            if (workers == 1)
                one = sql;
            ASSERT_EQ(sql, one) << workers << " workers, blocks of " << blockRows;
        }
        EXPECT_NE(one.find("'2147483647','"), std::string::npos) << "the counter wraps around";
    }
    clearUsernameRegistry();
    EXPECT_TRUE(dialogs.messages.empty());
}

// Word-list values are quoted whenever a word of their list needs it: the lists hold one word
// each, which every pick gives, and the real types read them.
TEST(Writers, WordsThatNeedQuotingAreQuotedInBothFormats) {
    const test::WordListSandbox sandbox;
    test::RecordingDialogs dialogs;
    const std::string word = "\xC3\x84<&'\\\"";
    // Each of the four files holds only this word, so every pick returns it.
    for (const char* file : {"cities.txt", "email_name.txt", "email_domain.txt", "randomwords.txt"})
        sandbox.write(file, word + "\n");
    QWidget window;
    ColumnTable table(&window, QRect(5, 30, 630, 450), standardTypes());
    for (const type::Index type : {type::city, type::email, type::loremIpsum}) {
        table.addColumn();
        table.rows().back()->typeList->setCurrentIndex(type);
    }
    // The last column added is lorem ipsum; the count of 1 makes it give one word from
    // randomwords.txt.
    table.rows().back()->column->state<LoremState>().fields[0]->setText("1");
    table.quantityField()->setText("3");
    // Expected per column: city, email as name word @ domain word, and lorem ipsum.
    const std::vector<std::string> values = {word, word + "@" + word, word};

    // readXml decodes the document, so the XML check compares values and not escaped text.
    const test::XmlDocument parsed = test::readXml(wholeXml(table));
    ASSERT_EQ(parsed.elements.size(), 3u);
    for (const auto& element : parsed.elements) {
        ASSERT_EQ(element.attributes.size(), values.size());
        for (std::size_t i = 0; i < values.size(); ++i)
            EXPECT_EQ(element.attributes[i].second, values[i]) << "column " << i;
    }
    std::string row;
    for (std::size_t i = 0; i < values.size(); ++i) {
        row += i == 0 ? "" : ",";
        // appendSqlString gives the expected quoted form, so the check does not restate the
        // quoting rules.
        test::appendSqlString(row, values[i]);
    }
    const std::string sql = wholeSql(table);
    std::size_t rows = 0;
    // Counts the hits of the whole quoted value list, resuming one byte past each; all three rows
    // must contain it.
    for (std::size_t at = sql.find(row); at != std::string::npos; at = sql.find(row, at + 1))
        ++rows;
    EXPECT_EQ(rows, 3u) << sql;
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(WriterTest, HostileNamesAndValuesGiveAWellFormedDocumentThatReadsBackTheValues) {
    // Three scripted columns, each cycling through four values; the other two columns give v.
    const std::vector<std::vector<std::string>> values = {
        {"a&b", "<tag attr=\"x\">", "it's \"quoted\"", "&amp; &#60;"},
        {"tab\there", "line\nbreak", "cr\r\nlf", "  blanks  "},
        {"Größe", "Côte d'Ivoire", "\xF0\x9F\x98\x80", ""},
    };
    // Characters a name cannot hold are dropped, including the non-ASCII letters, so the names
    // clean to ab, ab_2, _1st and GreCo; the fifth cleans to xy.
    addColumns({"a b", "ab", "1st", "Größe & <Co>"});
    table.addColumn();
    table.rows().back()->nameField->setText("\"x\"='y'");
    scriptColumns(table, values);
    setTableName("9 lives <&> \"table\"");
    setQuantity("4");

    // XML parsers turn literal tab, CR and LF in attribute values into spaces, so reading these
    // values back exactly needs them written as character references.
    const test::XmlDocument parsed = test::readXml(wholeXml(table));

    // The table name loses its spaces and markup characters and gains _ before the leading 9.
    EXPECT_EQ(parsed.root, "_9livestable");
    const std::vector<std::string> names = {"ab", "ab_2", "_1st", "GreCo", "xy"};
    ASSERT_EQ(parsed.elements.size(), 4u);
    for (std::size_t row = 0; row < 4; ++row) {
        EXPECT_EQ(parsed.elements[row].name, "line");
        const auto& attributes = parsed.elements[row].attributes;
        ASSERT_EQ(attributes.size(), names.size());
        for (std::size_t i = 0; i < names.size(); ++i) {
            EXPECT_EQ(attributes[i].first, names[i]);
            // Scripts repeat, so row r of a scripted column expects values[i][r % 4]; later
            // columns expect v.
            const std::string expected =
                i < values.size() ? values[i][row % values[i].size()] : "v";
            EXPECT_EQ(attributes[i].second, expected) << "row " << row << " column " << i;
        }
    }
}

// A namespace-aware parser (libxml2 is one) reads an attribute "xmlns" as a namespace
// declaration, not as an attribute: the column keeps its value as "_xmlns".
TEST_F(WriterTest, AColumnNamedXmlnsStaysAnAttributeForANamespaceAwareParser) {
    // All three names clean to xmlns, which gets the _ prefix, with repeats numbered; the root
    // gets the same prefix.
    addColumns({"xmlns", "xml ns", "xmlns:"});
    scriptColumns(table, {{"http://example.org/ns"}, {"not a URI"}, {""}});
    setTableName("xmlns");
    setQuantity("1");

    const test::XmlDocument parsed = test::readXml(wholeXml(table));

    EXPECT_EQ(parsed.root, "_xmlns");
    ASSERT_EQ(parsed.elements.size(), 1u);
    const std::vector<std::pair<std::string, std::string>> attributes = {
        {"_xmlns", "http://example.org/ns"}, {"_xmlns_2", "not a URI"}, {"_xmlns_3", ""}};
    EXPECT_EQ(parsed.elements[0].attributes, attributes);
}

// Records what a build hands its sink.
class RecordingSink final : public RowSink {
public:
    // Records how many chunks came before the estimate, so a test can check that the estimate came
    // first.
    void expectBytes(std::uint64_t estimate) override {
        estimates.push_back(estimate);
        chunksBeforeEstimate = chunks.size();
    }
    // Stores a copy of each chunk in arrival order.
    void write(std::string_view chunk) override { chunks.emplace_back(chunk); }

    std::string text() const {
        std::string whole;
        for (const auto& chunk : chunks)
            whole += chunk;
        return whole;
    }

    std::vector<std::uint64_t> estimates;
    std::size_t chunksBeforeEstimate = 0;
    std::vector<std::string> chunks;
};

// Pairs a writer with the chunk size buildExport cuts its output into.
struct ChunkCase {
    Writer writer;
    std::size_t chunkSize;
};

class ChunkedBuildTest : public WriterTest, public ::testing::WithParamInterface<ChunkCase> {
protected:
    // Three columns get three scripted values each, of different byte lengths, with multibyte
    // text, quotes, CRLF and markup; 25 rows cycle through them.
    void SetUp() override {
        WriterTest::SetUp();
        addColumns({"id", "name", "note"});
        scriptColumns(table, {{"1", "22", "333"},
                              {"Größe", "O'Brien", "\xF0\x9F\x98\x80 & <x>"},
                              {"", "a\r\nb", std::string(40, 'z')}});
        setQuantity("25");
    }
    // Every column starts its script again, so that two builds give the same values.
    void restartScripts() {
        // handedOut is the script position. Each build consumes values, so both compared texts
        // must start from 0.
        for (const auto& row : table.rows())
            scripted(*row).handedOut = 0;
    }
    std::string wholeText() {
        restartScripts();
        return build(GetParam().writer);
    }
    RecordingSink streamed() {
        restartScripts();
        RecordingSink sink;
        const auto format =
            GetParam().writer == Writer::Sql ? ExportFormat::Sql : ExportFormat::Xml;
        buildExport(table.exportJob(format), sink, nullptr, {}, GetParam().chunkSize);
        return sink;
    }
};

TEST_P(ChunkedBuildTest, ChunksOfAnySizeJoinToTheWholeTextByteForByte) {
    const std::string whole = wholeText();
    const RecordingSink sink = streamed();

    EXPECT_EQ(sink.text(), whole);
    ASSERT_FALSE(sink.chunks.empty());
    // Every chunk but the last is full, and the last holds 1 to chunkSize bytes, so no empty chunk
    // is written.
    for (std::size_t i = 0; i + 1 < sink.chunks.size(); ++i)
        EXPECT_EQ(sink.chunks[i].size(), GetParam().chunkSize) << "chunk " << i;
    EXPECT_LE(sink.chunks.back().size(), GetParam().chunkSize);
    EXPECT_GT(sink.chunks.back().size(), 0u);
}

TEST_P(ChunkedBuildTest, TheSinkLearnsTheFirstRowTimesTheCountBeforeAnyChunk) {
    setQuantity("1");
    // Built with restarted scripts, so this row is the same first row that the 25-row estimate is
    // based on.
    const std::string oneRow = wholeText();
    setQuantity("25");
    const RecordingSink sink = streamed();

    // The opening and closing of the text are counted once.
    const std::size_t frame =
        GetParam().writer == Writer::Sql ? 0 : std::string("<mytable></mytable>").size();
    // The first row's bytes are counted 25 times and the frame once. The XML frame is the 19-byte
    // empty mytable element, and SQL has none, so a 69-byte one-row XML gives (69 - 19) * 25 + 19
    // = 1269.
    EXPECT_EQ(sink.estimates, (std::vector<std::uint64_t>{(oneRow.size() - frame) * 25 + frame}));
    EXPECT_EQ(sink.chunksBeforeEstimate, 0u);
}

// Sizes 1, 7, 13 and 100 cut rows at many points; 1 << 20 exceeds the text, which arrives as one
// chunk.
INSTANTIATE_TEST_SUITE_P(WritersAndChunkSizes, ChunkedBuildTest,
                         ::testing::Values(ChunkCase{Writer::Sql, 1}, ChunkCase{Writer::Sql, 7},
                                           ChunkCase{Writer::Sql, 100},
                                           ChunkCase{Writer::Sql, 1 << 20},
                                           ChunkCase{Writer::Xml, 1}, ChunkCase{Writer::Xml, 13},
                                           ChunkCase{Writer::Xml, 100},
                                           ChunkCase{Writer::Xml, 1 << 20}));

struct CounterCase {
    int type;
    const char* start;
    const char* rows;
    std::size_t growth; // bytes the widest value has beyond the first
};

// Lets gtest print which start and count a failing case had.
std::ostream& operator<<(std::ostream& out, const CounterCase& counter) {
    return out << (counter.type == type::incremental ? "Incremental" : "Decremental") << " from "
               << counter.start << ", " << counter.rows << " rows";
}

class CounterEstimateTest : public WriterTest, public ::testing::WithParamInterface<CounterCase> {
protected:
    // Sets the row count and builds XML in 1 MiB chunks, returning the sink with its estimate.
    RecordingSink xmlOf(const char* rows) {
        setQuantity(rows);
        RecordingSink sink;
        buildXml(table.exportJob(ExportFormat::Xml), sink, nullptr, {}, 1 << 20);
        return sink;
    }
};

// The widest value is the first or the last, or the smallest one where the count wraps around.
TEST_P(CounterEstimateTest, CountersCountAtTheWidthOfTheirWidestValue) {
    addColumns({"id", "note"});
    // The note is fixed, so only the counter's width changes between rows.
    scriptColumns(table, {{"x"}, {"fixed"}});
    table.rows()[0]->typeList->setCurrentIndex(GetParam().type);
    table.rows()[0]->column->state<CounterState>().fields[0]->setText(GetParam().start);
    // This row holds the counter's first value, so growth adds the widest value's extra bytes to
    // every row.
    const std::string oneRow = xmlOf("1").text();
    const std::size_t frame = std::string("<mytable></mytable>").size();
    const std::uint64_t rows = std::stoull(GetParam().rows);

    EXPECT_EQ(
        xmlOf(GetParam().rows).estimates,
        (std::vector<std::uint64_t>{(oneRow.size() - frame + GetParam().growth) * rows + frame}));
}

// From 1 over 1000 rows, 1000 is three bytes wider than 1. From 2147483646, the third value wraps
// to -2147483648, one byte wider. Counting down from -2147483647 reaches -2147483648, as wide as
// the start, before wrapping, so growth is 0. From -99, the next value -100 adds one byte.
INSTANTIATE_TEST_SUITE_P(StartsAndCounts, CounterEstimateTest,
                         ::testing::Values(CounterCase{type::incremental, "1", "1000", 3},
                                           CounterCase{type::incremental, "-5", "200", 1},
                                           CounterCase{type::incremental, "-100", "50", 0},
                                           CounterCase{type::incremental, "2147483646", "3", 1},
                                           CounterCase{type::decremental, "5", "10", 1},
                                           CounterCase{type::decremental, "1000", "991", 0},
                                           CounterCase{type::decremental, "-2147483647", "3", 0},
                                           CounterCase{type::decremental, "-99", "2", 1}));

TEST_F(WriterTest, ARowCountOfZeroTellsTheSinkNoEstimateAndStillEndsTheText) {
    addColumns({"id"});
    setQuantity("0");
    RecordingSink sink;
    // With no rows expectBytes is never called, yet the empty root is still written; chunks of 4
    // bytes split it, and text() joins them.
    buildXml(table.exportJob(ExportFormat::Xml), sink, nullptr, {}, 4);
    EXPECT_TRUE(sink.estimates.empty());
    EXPECT_EQ(sink.text(), "<mytable></mytable>");
}

} // namespace
} // namespace rowsmith
