/*
 * Tests the lorem ipsum column type: a label and a right-aligned count field placed from the
 * column's origin, moved and released with it, and a value of exactly the typed number of words
 * drawn from randomwords.txt and joined by single spaces. Each test builds a fresh column with
 * recording dialogs and a sandboxed word list folder. The random source is scripted, so the
 * answers it gives and the maxima the column asks for can both be checked. Zero, negative and
 * unreadable counts give the empty text, and a missing list is reported by one message box however
 * often the value is asked for.
 */
#include "columns/typetable.h"
#include "core/wordlists.h"
#include "generators/columnobject.h"
#include "generators/typeeditor.h"
#include "tests/support/recordingdialogs.h"
#include "tests/support/scriptedrandom.h"
#include "tests/support/wordlistsandbox.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace rowsmith {
namespace {

using test::couldNotOpen;
using test::RecordingDialogs;
using test::ScriptedRandomSource;
using test::ShownMessage;
using test::WordListSandbox;

using enum type::Index;

// The dialogs and the sandbox are declared before the column, so they exist when it is built and
// are destroyed only after it; the column is placed at x 265, y 50 in the container.
class LoremIpsumTest : public ::testing::Test {
protected:
    LoremState& state() { return column.state<LoremState>(); }
    void typeWords(const char* text) {
        // Cleared first so the keystrokes replace the text instead of adding to it; typing by key
        // clicks drives the field as a user would.
        state().fields[0]->clear();
        QTest::keyClicks(state().fields[0], text);
    }

    RecordingDialogs dialogs;
    WordListSandbox sandbox;
    QWidget container;
    ColumnObject column{standardTypes(), &container, 265, 50, loremIpsum};
};

TEST_F(LoremIpsumTest, CreatesTheLabelThenAnEmptyRightAlignedField) {
    EXPECT_EQ(state().labels[0]->text(), "Maximum of words:");
    // The label sits 5 pixels below the column's origin; the field starts where the 120-pixel
    // label ends, at 265 + 120 = 385, level with the origin.
    EXPECT_EQ(state().labels[0]->geometry(), QRect(265, 55, 120, 20));
    EXPECT_TRUE(state().labels[0]->alignment() & Qt::AlignRight);
    EXPECT_EQ(state().fields[0]->geometry(), QRect(385, 50, 40, 25));
    EXPECT_EQ(state().fields[0]->text(), "");
    EXPECT_TRUE(state().fields[0]->alignment() & Qt::AlignRight);
    // The label is made first, so it is the first child.
    const auto children = container.findChildren<QWidget*>();
    ASSERT_EQ(children.size(), 2);
    EXPECT_EQ(children[0], state().labels[0]);
    EXPECT_EQ(children[1], state().fields[0]);
}

TEST_F(LoremIpsumTest, MoveKeepsSizesOffsetsAndTypedText) {
    typeWords("4");
    column.move(265, 100);
    EXPECT_EQ(state().labels[0]->geometry(), QRect(265, 105, 120, 20));
    EXPECT_EQ(state().fields[0]->geometry(), QRect(385, 100, 40, 25));
    EXPECT_EQ(state().fields[0]->text(), "4");
}

TEST_F(LoremIpsumTest, ReleaseDestroysBothWidgets) {
    column.release();
    EXPECT_TRUE(container.findChildren<QWidget*>().isEmpty());
}

// With nothing typed the list is still read, which is why the message appears, yet no word is
// drawn.
TEST_F(LoremIpsumTest, ANewColumnGivesTheEmptyTextButStillReadsTheList) {
    ScriptedRandomSource random;
    column.setRandomSource(random);
    EXPECT_EQ(column.getContent(), "");
    EXPECT_EQ(dialogs.messages, (std::vector<ShownMessage>{{MessageIcon::Error, "Error",
                                                            "Couldn't open randomwords.txt."}}));
    EXPECT_TRUE(random.maxima().empty());
}

TEST_F(LoremIpsumTest, WithoutTheFileThreeWordsAreTwoSpacesAndOneMessage) {
    typeWords("3");
    ScriptedRandomSource random;
    column.setRandomSource(random);
    // Three words from a missing list are three empty words, so only the two separators remain;
    // the second call shows no second message.
    EXPECT_EQ(column.getContent(), "  ");
    EXPECT_EQ(column.getContent(), "  ");
    EXPECT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(random.maxima().empty());
}

TEST_F(LoremIpsumTest, AnExportChangesNothing) {
    sandbox.write("randomwords.txt", "lorem\n");
    typeWords("2");
    // Four answers cover two values of two words each; the export between them draws none.
    ScriptedRandomSource random({0, 0, 0, 0});
    column.setRandomSource(random);
    EXPECT_EQ(column.getContent(), "lorem lorem");
    EXPECT_EQ(column.exported(), "");
    EXPECT_EQ(state().fields[0]->text(), "2");
    EXPECT_EQ(column.getContent(), "lorem lorem");
}

TEST_F(LoremIpsumTest, EditingTheCountChangesTheNextValue) {
    sandbox.write("randomwords.txt", "lorem\n");
    typeWords("2");
    // Six answers are spent as 2 + 3 + 1 words; setText counts as an edit just as typed keys do.
    ScriptedRandomSource random({0, 0, 0, 0, 0, 0});
    column.setRandomSource(random);
    EXPECT_EQ(column.getContent(), "lorem lorem");
    typeWords("3");
    EXPECT_EQ(column.getContent(), "lorem lorem lorem");
    state().fields[0]->setText("1");
    EXPECT_EQ(column.getContent(), "lorem");
    EXPECT_EQ(random.remaining(), 0u);
}

// field is the typed count, words the list file, answers the scripted draws, maxima the upper
// bounds the column asks for, and value the expected text.
struct LoremCase {
    const char* name;
    const char* field;
    const char* words;
    std::vector<std::uint64_t> answers;
    std::vector<std::uint64_t> maxima;
    std::string value;
};

class LoremValueTest : public LoremIpsumTest, public ::testing::WithParamInterface<LoremCase> {};

TEST_P(LoremValueTest, GivesExactlyTheTypedNumberOfWords) {
    const auto& c = GetParam();
    sandbox.write("randomwords.txt", c.words);
    typeWords(c.field);
    ScriptedRandomSource random(c.answers);
    column.setRandomSource(random);
    EXPECT_EQ(column.getContent(), c.value);
    // The bound asked for is the last index, so a two-word list gives maxima of 1 and a one-word
    // list 0.
    EXPECT_EQ(random.maxima(), c.maxima);
    EXPECT_TRUE(dialogs.messages.empty());
}

// "$2" is read as hexadecimal 2; 4294967298 is 2^32 + 2, whose low 32 bits give 2; " a b" twice
// with one separator gives " a b  a b"; "end " keeps its own space, as only the separator after
// the last word goes.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoremValueTest,
    ::testing::Values(
        LoremCase{"OneWordWithoutSeparator", "1", "ipsum\ndolor\n", {1}, {1}, "dolor"},
        LoremCase{"ThreeWordsWithSingleSpaces",
                  "3",
                  "ipsum\ndolor\n",
                  {0, 1, 0},
                  {1, 1, 1},
                  "ipsum dolor ipsum"},
        LoremCase{"OneWordListRepeated", "3", "sit\n", {0, 0, 0}, {0, 0, 0}, "sit sit sit"},
        LoremCase{"Zero", "0", "sit\n", {}, {}, ""},
        LoremCase{"Negative", "-3", "sit\n", {}, {}, ""},
        LoremCase{"Letters", "abc", "sit\n", {}, {}, ""},
        LoremCase{"HexadecimalCount", "$2", "sit\n", {0, 0}, {0, 0}, "sit sit"},
        LoremCase{"LowThirtyTwoBitsOfTheCount", "4294967298", "sit\n", {0, 0}, {0, 0}, "sit sit"},
        LoremCase{"WordsWithSpacesStayWhole", "2", " a b\n", {0, 0}, {0, 0}, " a b  a b"},
        LoremCase{"OnlyOneTrailingSpaceRemoved", "2", "end \nx\n", {1, 0}, {1, 1}, "x end "}),
    [](const auto& info) { return std::string(info.param.name); });

// 2147483647 words of up to 100 bytes would need about 200 GiB: refused before the first draw.
TEST_F(LoremIpsumTest, AHugeTypedCountIsRefusedBeforeBuilding) {
    // A single word of 100 bytes with no line end, so every word drawn is of that length.
    sandbox.write("randomwords.txt", std::string(100, 'x'));
    typeWords("2147483647");
    ScriptedRandomSource random;
    column.setRandomSource(random);
    EXPECT_THROW(column.getContent(), std::bad_alloc);
    EXPECT_TRUE(random.maxima().empty());
}

} // namespace
} // namespace rowsmith
