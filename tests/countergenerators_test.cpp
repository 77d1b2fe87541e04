/*
 * Tests the three column types that show one label and one line edit: free text, incremental
 * counter and decremental counter. One parameterised suite covers layout, moving, release,
 * switching types, and the generator's answer to messages. The counter suites show that each
 * export restarts from the typed start text, how that text is parsed into 32 bits, and that the
 * export maker and getContent keep separate counts. The free-text suite shows that the typed text
 * comes back unchanged in every row.
 */
#include "columns/typetable.h"
#include "core/numbers.h"
#include "generators/columnobject.h"
#include "generators/typeeditor.h"
#include "tests/support/makervalues.h"
#include "tests/support/scriptedrandom.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace rowsmith {
namespace {

using test::ScriptedRandomSource;

using enum type::Index;

// The widgets of the three types, whichever state record holds them.
struct AttributeWidgets {
    // Pointers into the column's current state record. release and changeType replace or destroy
    // these widgets, so the tests fetch them again through widgets() each time.
    QLabel* label;
    QLineEdit* field;
};

// Free text keeps its widgets in a TextState and the counters in a CounterState; both hold the
// label and field at index 0.
AttributeWidgets widgetsOf(ColumnObject& column) {
    if (column.typeIndex() == freeDefinable) {
        auto& state = column.state<TextState>();
        return {state.labels[0], state.fields[0]};
    }
    auto& state = column.state<CounterState>();
    return {state.labels[0], state.fields[0]};
}

class CounterWidgetTest : public ::testing::TestWithParam<int> {
protected:
    AttributeWidgets widgets() { return widgetsOf(column); }

    QWidget container;
    // Declared after container, so the column is built after its parent widget exists. It is
    // placed at x 265, y 50, and the parameter is the type index.
    ColumnObject column{standardTypes(), &container, 265, 50, GetParam()};
};

// The label sits 5 px below the row at y 55 and is 120 wide, so the field starts at 265 + 120 =
// 385. The field is 200 wide for free text and 50 for the counters.
TEST_P(CounterWidgetTest, CreatesTheLabelThenAnEmptyLeftAlignedField) {
    const bool text = GetParam() == freeDefinable;
    EXPECT_EQ(widgets().label->text(), text ? "Content:" : "Start from:");
    EXPECT_EQ(widgets().label->geometry(), QRect(265, 55, 120, 20));
    EXPECT_TRUE(widgets().label->alignment() & Qt::AlignRight);
    EXPECT_EQ(widgets().field->geometry(), QRect(385, 50, text ? 200 : 50, 25));
    EXPECT_EQ(widgets().field->text(), "");
    EXPECT_TRUE(widgets().field->alignment() & Qt::AlignLeft);
    const auto children = container.findChildren<QWidget*>();
    ASSERT_EQ(children.size(), 2);
    EXPECT_EQ(children[0], widgets().label);
    EXPECT_EQ(children[1], widgets().field);
}

TEST_P(CounterWidgetTest, MoveKeepsSizesAndTypedText) {
    QTest::keyClicks(widgets().field, "12");
    const QSize fieldSize = widgets().field->size();
    // Moving to y 0 puts the label at y 5 and the field at y 0. Sizes and typed text are kept.
    column.move(265, 0);
    EXPECT_EQ(widgets().label->geometry(), QRect(265, 5, 120, 20));
    EXPECT_EQ(widgets().field->pos(), QPoint(385, 0));
    EXPECT_EQ(widgets().field->size(), fieldSize);
    EXPECT_EQ(widgets().field->text(), "12");
}

TEST_P(CounterWidgetTest, ReleaseDestroysBothWidgets) {
    column.release();
    EXPECT_TRUE(container.findChildren<QWidget*>().isEmpty());
}

TEST_P(CounterWidgetTest, SwitchingAwayAndBackGivesEmptyWidgets) {
    QTest::keyClicks(widgets().field, "9");
    // Switching away and back builds new, empty widgets. The child count stays at 2, so the old
    // widgets are gone.
    column.changeType(type::numberRange);
    column.changeType(GetParam());
    EXPECT_EQ(widgets().field->text(), "");
    EXPECT_EQ(container.findChildren<QWidget*>().size(), 2);
}

TEST_P(CounterWidgetTest, NeverDrawsARandomNumberAndIgnoresOtherMessages) {
    ScriptedRandomSource random;
    column.setRandomSource(random);
    QTest::keyClicks(widgets().field, "3");
    // The generator is called directly. It gives "" for every message and changes neither the
    // content nor the widgets. The scripted source records no maxima, so no random draws were
    // made.
    const Generator generator = standardTypes()[static_cast<std::size_t>(GetParam())].generator;
    for (const char* m : {"ctor ", "GETCONTENT", "moved", ""})
        EXPECT_EQ(generator(column, m), "") << m;
    EXPECT_EQ(column.getContent(), "3");
    EXPECT_EQ(widgets().field->text(), "3");
    EXPECT_EQ(container.findChildren<QWidget*>().size(), 2);
    EXPECT_TRUE(random.maxima().empty());
}

INSTANTIATE_TEST_SUITE_P(Types, CounterWidgetTest,
                         ::testing::Values(freeDefinable, incremental, decremental));

struct CounterCase {
    const char* name;
    int type;
    const char* start;
    std::vector<std::string> values;
};

class CounterSequenceTest : public ::testing::TestWithParam<CounterCase> {};

// Two exports of the same length: both yield the whole sequence from the start value.
TEST_P(CounterSequenceTest, CountsFromTheStartValueInEveryExport) {
    const auto& c = GetParam();
    QWidget container;
    ColumnObject column(standardTypes(), &container, 265, 0, c.type);
    QTest::keyClicks(column.state<CounterState>().fields[0], c.start);
    // Each export run reads the whole list. exported returns "" and restarts the count, so the
    // second run repeats the first.
    for (int exportRun = 0; exportRun < 2; ++exportRun) {
        std::vector<std::string> values;
        for (std::size_t row = 0; row < c.values.size(); ++row)
            values.push_back(column.getContent());
        EXPECT_EQ(values, c.values) << "export " << exportRun;
        EXPECT_EQ(column.exported(), "");
    }
}

// An export's maker counts from the start value by row, however far "getContent" has counted, and
// leaves the column's own count alone.
TEST_P(CounterSequenceTest, AnExportsMakerGivesEveryRowItsValueFromTheStart) {
    const auto& c = GetParam();
    QWidget container;
    ColumnObject column(standardTypes(), &container, 265, 0, c.type);
    QTest::keyClicks(column.state<CounterState>().fields[0], c.start);
    // One value is taken before the maker runs. The maker still gives every row from the start,
    // and afterwards getContent gives values[1], so the maker left the column's own count alone.
    EXPECT_EQ(column.getContent(), c.values[0]);
    ScriptedRandomSource random;
    column.setRandomSource(random);
    EXPECT_EQ(test::valuesOfRows(*column.valueMaker(), c.values.size(), random), c.values);
    EXPECT_EQ(column.getContent(), c.values[1]);
}

// Worked parsing cases: "$FF" is hexadecimal 255; leading blanks and tabs are skipped; "12abc"
// stops at the letters; "7.9" stops at the point and gives 7. 2147483647 + 1 wraps to -2147483648.
// 4294967296 is 2^32, which is 0 in 32 bits, and 2^32 + 5 gives 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, CounterSequenceTest,
    ::testing::Values(
        CounterCase{"IncrementalFromFive", incremental, "5", {"5", "6", "7"}},
        CounterCase{"DecrementalFromFive", decremental, "5", {"5", "4", "3"}},
        CounterCase{"IncrementalEmpty", incremental, "", {"0", "1", "2"}},
        CounterCase{"DecrementalEmpty", decremental, "", {"0", "-1", "-2"}},
        CounterCase{"IncrementalThroughZero", incremental, "-2", {"-2", "-1", "0", "1"}},
        CounterCase{"Hexadecimal", incremental, "$FF", {"255", "256"}},
        CounterCase{"BlanksAndTabsFirst", incremental, " \t7", {"7", "8"}},
        CounterCase{"TrailingLetters", incremental, "12abc", {"12", "13"}},
        CounterCase{"DecimalPoint", decremental, "7.9", {"7", "6"}},
        CounterCase{"IncrementalWraps",
                    incremental,
                    "2147483647",
                    {"2147483647", "-2147483648", "-2147483647"}},
        CounterCase{"DecrementalWraps", decremental, "-2147483648", {"-2147483648", "2147483647"}},
        CounterCase{"TwoToTheThirtySecond", incremental, "4294967296", {"0", "1"}},
        CounterCase{"FiveAboveTwoToTheThirtySecond", incremental, "4294967301", {"5", "6"}}),
    [](const auto& info) { return std::string(info.param.name); });

class CounterStateTest : public ::testing::Test {
protected:
    void typeStart(const char* text) {
        // Clears the field first, so the new start replaces the old one instead of being appended
        // to it.
        column.state<CounterState>().fields[0]->clear();
        QTest::keyClicks(column.state<CounterState>().fields[0], text);
    }

    QWidget container;
    ColumnObject column{standardTypes(), &container, 265, 0, incremental};
};

TEST_F(CounterStateTest, AnExportWithoutRowsLeavesTheCounterWaiting) {
    typeStart("10");
    // An export with no values before it leaves the start unread, so the next value is still 10.
    column.exported();
    EXPECT_EQ(column.getContent(), "10");
}

TEST_F(CounterStateTest, TheStartIsReadAtTheFirstValueOfEachExport) {
    typeStart("10");
    EXPECT_EQ(column.getContent(), "10");
    typeStart("50");
    // The start is read only at the first value of an export. Typing 50 mid-export continues from
    // 10 to 11, and 50 takes effect after exported.
    EXPECT_EQ(column.getContent(), "11");
    column.exported();
    EXPECT_EQ(column.getContent(), "50");
}

TEST_F(CounterStateTest, TwoColumnsCountEachByItself) {
    typeStart("1");
    ColumnObject other(standardTypes(), &container, 265, 25, incremental);
    QTest::keyClicks(other.state<CounterState>().fields[0], "1");
    // Each column keeps its own count: column reaches 2 while other still gives its first value,
    // 1.
    EXPECT_EQ(column.getContent(), "1");
    EXPECT_EQ(column.getContent(), "2");
    EXPECT_EQ(other.getContent(), "1");
    other.release();
}

TEST(CounterStart, IsReadInThirtyTwoBits) {
    // 4294967295 is 2^32 - 1 and -4294967297 is -(2^32 + 1); both wrap to -1 in 32 bits.
    EXPECT_EQ(parseInteger32("4294967295"), -1);
    EXPECT_EQ(parseInteger32("-4294967297"), -1);
}

class FreeDefinableTest : public ::testing::TestWithParam<const char*> {};

// The typed text comes back unchanged in every row and after exported, whatever quotes, markup or
// semicolons it holds.
TEST_P(FreeDefinableTest, GivesTheTypedTextUnchangedInEveryRow) {
    QWidget container;
    ColumnObject column(standardTypes(), &container, 265, 0, freeDefinable);
    column.state<TextState>().fields[0]->setText(QString::fromUtf8(GetParam()));
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(column.getContent(), GetParam());
    column.exported();
    EXPECT_EQ(column.getContent(), GetParam());
}

TEST(FreeDefinable, EditingTheContentChangesTheNextValue) {
    QWidget container;
    ColumnObject column(standardTypes(), &container, 265, 0, freeDefinable);
    QLineEdit* field = column.state<TextState>().fields[0];
    QTest::keyClicks(field, "ab");
    // Each getContent reads the field's current text, so edits, deletions and clearing show in the
    // next value.
    EXPECT_EQ(column.getContent(), "ab");
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(column.getContent(), "a");
    field->setText("Zoë");
    EXPECT_EQ(column.getContent(), "Zoë");
    field->clear();
    EXPECT_EQ(column.getContent(), "");
}

INSTANTIATE_TEST_SUITE_P(Texts, FreeDefinableTest,
                         ::testing::Values("", "fixed", "  blanks around  ", "it's \"quoted\"",
                                           "<a href='x'>&amp;</a>", "Zoë; DROP TABLE t; --"));

} // namespace
} // namespace rowsmith
