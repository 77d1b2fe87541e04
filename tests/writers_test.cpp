// buildSql and buildXml of a real column table whose columns give scripted values.
#include "columns/columntable.h"
#include "export/sqlwriter.h"
#include "export/xmlwriter.h"
#include "tests/support/recordingdialogs.h"
#include "tests/support/scriptedtypes.h"
#include "tests/support/xmlreader.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace rowsmith {
namespace {

using test::ProtocolEntry;
using test::protocolLog;
using test::scriptColumns;
using test::scripted;

enum class Writer { Sql, Xml };

class WriterTest : public ::testing::Test {
protected:
    void SetUp() override { protocolLog().clear(); }

    void addColumns(const std::vector<std::string>& names) { test::addNamedColumns(table, names); }
    void setQuantity(const char* text) { table.quantityField()->setText(text); }
    void setTableName(const std::string& name) {
        table.tableNameField()->setText(QString::fromStdString(name));
    }
    std::string build(Writer writer) {
        return writer == Writer::Sql ? buildSql(table) : buildXml(table);
    }
    const ColumnObject* column(std::size_t i) { return table.rows().at(i)->column.get(); }
    std::vector<ProtocolEntry> exportMessages() {
        std::vector<ProtocolEntry> messages;
        for (const auto& entry : protocolLog()) {
            if (entry.message == "getContent" || entry.message == "exported")
                messages.push_back(entry);
        }
        return messages;
    }

    test::RecordingDialogs dialogs;
    QWidget window;
    ColumnTable table{&window, QRect(5, 30, 630, 450), test::scriptedTypes()};
};

TEST_F(WriterTest, SqlOfTwoRowsIsExactlyTwoStatements) {
    addColumns({"id", "name"});
    scriptColumns(table, {{"1", "2"}, {"Tom", "Bo"}});
    setQuantity("2");
    EXPECT_EQ(buildSql(table), "INSERT `mytable` (`id`,`name`) VALUES('1','Tom'); \r\n"
                               "INSERT `mytable` (`id`,`name`) VALUES('2','Bo'); \r\n");
}

TEST_F(WriterTest, XmlOfTwoRowsIsExactlyOneLine) {
    addColumns({"Column 1", "Column 2"});
    scriptColumns(table, {{"1", "2"}, {"Tom", "Bo"}});
    setQuantity("2");
    EXPECT_EQ(buildXml(table),
              "<mytable><line Column1=\"1\" Column2=\"Tom\" /><line Column1=\"2\" Column2=\"Bo\" "
              "/></mytable>");
}

TEST_F(WriterTest, WithoutColumnsEveryRowKeepsItsFrame) {
    setTableName("");
    setQuantity("2");
    EXPECT_EQ(buildSql(table), "INSERT `` () VALUES(); \r\nINSERT `` () VALUES(); \r\n");
    EXPECT_EQ(buildXml(table), "<_><line /><line /></_>");
}

TEST_F(WriterTest, NamesAreQuotedOrCleanedOncePerExport) {
    addColumns({"it's `x`", "1st", "a b", "ab"});
    setTableName("my `table`-2");
    setQuantity("1");
    EXPECT_EQ(buildSql(table), "INSERT `my ``table``-2` (`it's ``x```,`1st`,`a b`,`ab`) "
                               "VALUES('v','v','v','v'); \r\n");
    EXPECT_EQ(buildXml(table),
              "<mytable2><line itsx=\"v\" _1st=\"v\" ab=\"v\" ab_2=\"v\" /></mytable2>");
}

class RowCountTest : public WriterTest,
                     public ::testing::WithParamInterface<std::pair<const char*, int>> {};

TEST_P(RowCountTest, QuantityGivesTheRowsAndEveryColumnOneExportedAfterThem) {
    const auto [quantity, rows] = GetParam();
    addColumns({"a", "b"});
    setQuantity(quantity);
    for (Writer writer : {Writer::Sql, Writer::Xml}) {
        protocolLog().clear();
        const std::string text = build(writer);

        std::vector<ProtocolEntry> expected;
        for (int row = 0; row < rows; ++row) {
            expected.push_back({column(0), "getContent"});
            expected.push_back({column(1), "getContent"});
        }
        expected.push_back({column(0), "exported"});
        expected.push_back({column(1), "exported"});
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

INSTANTIATE_TEST_SUITE_P(Quantities, RowCountTest,
                         ::testing::Values(std::pair{"3", 3}, std::pair{"  12abc", 12},
                                           std::pair{"+7", 7}, std::pair{"", 0},
                                           std::pair{"abc", 0}, std::pair{"0", 0},
                                           std::pair{"-3", 0}, std::pair{"4294967298", 2},
                                           std::pair{"2147483648", 0}));

TEST_F(WriterTest, AFailingValueStillEndsTheExportForEveryColumnOnce) {
    addColumns({"a", "b", "c"});
    setQuantity("5");
    scripted(*table.rows()[1]).failAt = 2;
    for (Writer writer : {Writer::Sql, Writer::Xml}) {
        protocolLog().clear();
        scripted(*table.rows()[1]).handedOut = 0;
        EXPECT_THROW(build(writer), std::bad_alloc);
        const std::vector<ProtocolEntry> messages = exportMessages();
        ASSERT_EQ(messages.size(), 3u * 2 + 2 + 3);
        EXPECT_EQ(std::vector(messages.end() - 4, messages.end()),
                  (std::vector<ProtocolEntry>{{column(1), "getContent"},
                                              {column(0), "exported"},
                                              {column(1), "exported"},
                                              {column(2), "exported"}}));
    }
}

TEST_F(WriterTest, HostileNamesAndValuesGiveAWellFormedDocumentThatReadsBackTheValues) {
    const std::vector<std::vector<std::string>> values = {
        {"a&b", "<tag attr=\"x\">", "it's \"quoted\"", "&amp; &#60;"},
        {"tab\there", "line\nbreak", "cr\r\nlf", "  blanks  "},
        {"Größe", "Côte d'Ivoire", "\xF0\x9F\x98\x80", ""},
    };
    addColumns({"a b", "ab", "1st", "Größe & <Co>"});
    table.addColumn();
    table.rows().back()->nameField->setText("\"x\"='y'");
    scriptColumns(table, values);
    setTableName("9 lives <&> \"table\"");
    setQuantity("4");

    const test::XmlDocument parsed = test::readXml(buildXml(table));

    EXPECT_EQ(parsed.root, "_9livestable");
    const std::vector<std::string> names = {"ab", "ab_2", "_1st", "GreCo", "xy"};
    ASSERT_EQ(parsed.elements.size(), 4u);
    for (std::size_t row = 0; row < 4; ++row) {
        EXPECT_EQ(parsed.elements[row].name, "line");
        const auto& attributes = parsed.elements[row].attributes;
        ASSERT_EQ(attributes.size(), names.size());
        for (std::size_t i = 0; i < names.size(); ++i) {
            EXPECT_EQ(attributes[i].first, names[i]);
            const std::string expected =
                i < values.size() ? values[i][row % values[i].size()] : "v";
            EXPECT_EQ(attributes[i].second, expected) << "row " << row << " column " << i;
        }
    }
}

} // namespace
} // namespace rowsmith
