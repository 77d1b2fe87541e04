// Every registered data type through its editor: the values the window's fields give through
// "getContent" are those its maker gives for the same field texts and seed.

#include "columns/typetable.h"
#include "core/datatypes.h"
#include "core/random.h"
#include "core/usernames.h"
#include "core/wordlists.h"
#include "generators/columnobject.h"
#include "generators/typeeditor.h"
#include "tests/support/recordingdialogs.h"
#include "tests/support/wordlistsandbox.h"

#include <atomic>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace rowsmith {
namespace {

using test::RecordingDialogs;
using test::WordListSandbox;

// The type table is the registry: the types a row's type list offers (columntable_test shows them)
// in the same order, each with its maker.
TEST(DataTypes, EveryRegisteredTypeHasAMakerAndItsTableEntryInOrder) {
    ASSERT_EQ(standardTypes().size(), dataTypes().size());
    for (std::size_t i = 0; i < dataTypes().size(); ++i) {
        EXPECT_NE(dataTypes()[i]->makeValues, nullptr) << dataTypes()[i]->name;
        EXPECT_EQ(standardTypes()[i].type, dataTypes()[i]);
        EXPECT_STREQ(standardTypes()[i].name, dataTypes()[i]->name);
    }
}

constexpr std::uint64_t seed = 20261211;

// Field i of the column holds "3", "7", ...: a count of words, a start, bounds or a text for every
// type. Its values for rows, one after the other from one seeded source, through "getContent"
// (with "exported" where a row is 0 again) and through the maker of the same texts.
class EditorAndMakerTest : public ::testing::TestWithParam<std::size_t> {
protected:
    void SetUp() override {
        clearUsernameRegistry();
        for (const WordListFile* file : type().wordLists)
            sandbox.write(file->fileName, "alpha\nbeta\ngamma\ndelta\n");
        const auto& fields = column.state<TypeState>().fields;
        ASSERT_EQ(fields.size(), type().fields.size());
        for (std::size_t i = 0; i < fields.size(); ++i) {
            texts.push_back(std::to_string(3 + 4 * i));
            QTest::keyClicks(fields[i], QString::fromStdString(texts.back()));
        }
    }
    void TearDown() override { clearUsernameRegistry(); }
    const DataType& type() const { return *dataTypes()[GetParam()]; }

    std::vector<std::string> shown(const std::vector<std::int64_t>& rows) {
        column.setRandomSource(editorRandom);
        std::vector<std::string> values;
        for (const std::int64_t row : rows) {
            if (row == 0)
                column.exported();
            values.push_back(column.getContent());
        }
        return values;
    }
    std::vector<std::string> made(const std::vector<std::int64_t>& rows) {
        clearUsernameRegistry();
        SystemRandomSource random(seed);
        const std::atomic<bool> running{false};
        const ValueMakerPtr maker = makeValueMaker(type(), texts);
        std::vector<std::string> values(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i)
            maker->append(values[i], rows[i], {random, running});
        return values;
    }

    RecordingDialogs dialogs;
    WordListSandbox sandbox;
    QWidget container;
    SystemRandomSource editorRandom{seed};
    ColumnObject column{standardTypes(), &container, 265, 0, static_cast<int>(GetParam())};
    std::vector<std::string> texts;
};

TEST_P(EditorAndMakerTest, GetContentGivesTheMakersValuesForTheTypedTexts) {
    const std::vector<std::int64_t> rows{0, 1, 2, 3};
    const std::vector<std::string> fromEditor = shown(rows);
    EXPECT_EQ(fromEditor, made(rows));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_P(EditorAndMakerTest, ExportedStartsTheRowsAgain) {
    const std::vector<std::int64_t> rows{0, 1, 0, 1, 2};
    const std::vector<std::string> fromEditor = shown(rows);
    EXPECT_EQ(fromEditor, made(rows));
}

INSTANTIATE_TEST_SUITE_P(EveryType, EditorAndMakerTest,
                         ::testing::Range(std::size_t{0}, dataTypes().size()),
                         [](const auto& info) {
                             std::string name;
                             for (const char c : std::string(dataTypes()[info.param]->name))
                                 if (std::isalnum(static_cast<unsigned char>(c)))
                                     name += c;
                             return name;
                         });

} // namespace
} // namespace rowsmith
