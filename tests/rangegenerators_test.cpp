/*
 * Checks the Number range and random price column types through ColumnObject on a bare container
 * widget. Each type makes a From and a To label and line edit at its origin. It answers getContent
 * with a value drawn between the texts typed into those edits, and gives a value maker that reads
 * them once, when it is made. Typing goes through QTest key clicks, and a scripted random source
 * fixes each draw and records the span it asked for.
 */
#include "columns/typetable.h"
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

class RangeGeneratorTest : public ::testing::TestWithParam<int> {
protected:
    RangeState& state() { return column.state<RangeState>(); }
    // Clears the field first, so the keystrokes replace its text.
    void type(QLineEdit* field, const char* text) {
        field->clear();
        QTest::keyClicks(field, text);
    }

    QWidget container;
    // Placed at x 265, y 50 inside container, of the type the parameter names.
    ColumnObject column{standardTypes(), &container, 265, 50, GetParam()};
};

TEST_P(RangeGeneratorTest, CreatesFromAndToWidgetsAtTheOrigin) {
    EXPECT_EQ(state().labels[0]->text(), "From:");
    EXPECT_EQ(state().labels[1]->text(), "To:");
    // Label, field, label, field are laid out, each 40 wide, from x 265. Labels sit 5 below the
    // origin and are 20 high; fields sit at the origin and are 25 high.
    EXPECT_EQ(state().labels[0]->geometry(), QRect(265, 55, 40, 20));
    EXPECT_EQ(state().fields[0]->geometry(), QRect(305, 50, 40, 25));
    EXPECT_EQ(state().labels[1]->geometry(), QRect(345, 55, 40, 20));
    EXPECT_EQ(state().fields[1]->geometry(), QRect(385, 50, 40, 25));
    EXPECT_EQ(container.findChildren<QWidget*>().size(), 4);
}

TEST_P(RangeGeneratorTest, MoveKeepsSizesAndTypedText) {
    type(state().fields[0], "3");
    // Moving to y 0 shifts every widget up by the same 50 and keeps the field's text.
    column.move(265, 0);
    EXPECT_EQ(state().labels[0]->geometry(), QRect(265, 5, 40, 20));
    EXPECT_EQ(state().fields[1]->geometry(), QRect(385, 0, 40, 25));
    EXPECT_EQ(state().fields[0]->text(), "3");
}

TEST_P(RangeGeneratorTest, ReleaseDestroysEveryWidget) {
    column.release();
    EXPECT_TRUE(container.findChildren<QWidget*>().isEmpty());
}

TEST_P(RangeGeneratorTest, UntouchedFieldsYieldZero) {
    ScriptedRandomSource random({0, 0});
    column.setRandomSource(random);
    // Empty fields parse as 0, so each value asks for a span of 0; the price type writes two
    // decimals.
    const std::string zero = GetParam() == numberRange ? "0" : "0.00";
    EXPECT_EQ(column.getContent(), zero);
    EXPECT_EQ(column.getContent(), zero);
    EXPECT_EQ(random.maxima(), (std::vector<std::uint64_t>{0, 0}));
}

TEST_P(RangeGeneratorTest, OtherMessagesAnswerEmptyAndChangeNothing) {
    type(state().fields[0], "1");
    // Each of these messages answers an empty string and leaves the typed 1 and the four widgets
    // as they were.
    for (const char* m : {"ctor ", "exported", "GETCONTENT", ""})
        EXPECT_EQ(typeGenerator(column, m), "") << m;
    EXPECT_EQ(state().fields[0]->text(), "1");
    EXPECT_EQ(container.findChildren<QWidget*>().size(), 4);
}

INSTANTIATE_TEST_SUITE_P(BothTypes, RangeGeneratorTest,
                         ::testing::Values(numberRange, randomPrice));

struct TypedRange {
    int type;
    const char* from;
    const char* to;
    // Bounds to type, the answers the scripted source gives, the maxima it must have been asked
    // for and the values that must come out, one per answer.
    std::vector<std::uint64_t> answers;
    std::vector<std::uint64_t> maxima;
    std::vector<std::string> values;
};

// A column of the case's type with its bounds typed in.
class TypedRangeTest : public ::testing::TestWithParam<TypedRange> {
protected:
    void SetUp() override {
        QTest::keyClicks(column.state<RangeState>().fields[0], GetParam().from);
        QTest::keyClicks(column.state<RangeState>().fields[1], GetParam().to);
    }

    QWidget container;
    ColumnObject column{standardTypes(), &container, 265, 0, GetParam().type};
};

TEST_P(TypedRangeTest, ReadsTheTypedBoundsForEveryValue) {
    const auto& c = GetParam();
    ScriptedRandomSource random(c.answers);
    column.setRandomSource(random);
    std::vector<std::string> values;
    // One getContent runs per scripted answer, so every answer is used.
    for (std::size_t i = 0; i < c.answers.size(); ++i)
        values.push_back(column.getContent());
    EXPECT_EQ(values, c.values);
    EXPECT_EQ(random.maxima(), c.maxima);
}

// An export's maker, made once, gives its rows what "getContent" gives value by value.
TEST_P(TypedRangeTest, AnExportsMakerDrawsTheSameValues) {
    const auto& c = GetParam();
    // The maker is made before the source is set; valuesOfRows draws with the source it is given.
    const ValueMakerPtr maker = column.valueMaker();
    ScriptedRandomSource random(c.answers);
    column.setRandomSource(random);
    EXPECT_EQ(test::valuesOfRows(*maker, c.answers.size(), random), c.values);
    EXPECT_EQ(random.maxima(), c.maxima);
}

// Hex $10..$1F is 16..31, a span of 15. Blanks and + before 4 are skipped, and reading stops at
// the letters after 12; '- 4' reads as 0, drawn up to 2. Prices: 9.99..19.99 is 1000 cents, and
// answer 1 gives 10.00. 1.5e1 is 15, and '4,50' reads as 4, 100 cents below 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypedRangeTest,
    ::testing::Values(
        TypedRange{numberRange, "5", "5", {0}, {0}, {"5"}},
        TypedRange{numberRange, "-3", "3", {0, 6, 3}, {6, 6, 6}, {"-3", "3", "0"}},
        TypedRange{numberRange, "$10", "$1F", {0, 15}, {15, 15}, {"16", "31"}},
        TypedRange{numberRange, " \t+4", "12abc", {0, 8}, {8, 8}, {"4", "12"}},
        TypedRange{numberRange, "- 4", "2", {0}, {2}, {"0"}},
        TypedRange{
            numberRange, "5000000000", "5000000002", {0, 2}, {2, 2}, {"5000000000", "5000000002"}},
        TypedRange{randomPrice,
                   "9.99",
                   "19.99",
                   {0, 1000, 1},
                   {1000, 1000, 1000},
                   {"9.99", "19.99", "10.00"}},
        TypedRange{randomPrice, "5", "5", {0}, {0}, {"5.00"}},
        TypedRange{randomPrice, "-1", "1", {100, 0}, {200, 200}, {"0.00", "-1.00"}},
        TypedRange{randomPrice, "1.5e1", "20", {0, 500}, {500, 500}, {"15.00", "20.00"}},
        TypedRange{randomPrice, "4,50", "5", {0}, {100}, {"4.00"}}));

// A "Number range" column.
class RangeGenerator : public ::testing::Test {
protected:
    RangeState& state() { return column.state<RangeState>(); }
    void typeBounds(const char* from, const char* to) {
        QTest::keyClicks(state().fields[0], from);
        QTest::keyClicks(state().fields[1], to);
    }

    QWidget container;
    ColumnObject column{standardTypes(), &container, 265, 0, numberRange};
};

// The bounds are read when the maker is made: an edit during the export reaches the next one.
TEST_F(RangeGenerator, AMakerKeepsTheBoundsItWasMadeWith) {
    // The maker made on 4..4 asks for 0; after the edit to 7..9 a new maker asks for 2, and its
    // answer 0 gives 7.
    typeBounds("4", "4");
    const ValueMakerPtr madeBefore = column.valueMaker();
    state().fields[0]->setText("7");
    state().fields[1]->setText("9");
    ScriptedRandomSource random({0, 0});
    column.setRandomSource(random);
    EXPECT_EQ(test::valuesOfRows(*madeBefore, 1, random), std::vector<std::string>{"4"});
    EXPECT_EQ(test::valuesOfRows(*column.valueMaker(), 1, random), std::vector<std::string>{"7"});
    EXPECT_EQ(random.maxima(), (std::vector<std::uint64_t>{0, 2}));
}

TEST_F(RangeGenerator, EditingABoundChangesTheNextValue) {
    typeBounds("1", "1");
    ScriptedRandomSource random({0, 0});
    column.setRandomSource(random);
    EXPECT_EQ(column.getContent(), "1");
    column.exported();
    // Appending 0 makes the To bound 10, so the next value asks for 9, and answer 0 gives 1.
    QTest::keyClicks(state().fields[1], "0");
    EXPECT_EQ(column.getContent(), "1");
    EXPECT_EQ(random.maxima(), (std::vector<std::uint64_t>{0, 9}));
}

} // namespace
} // namespace rowsmith
