/*
 * Runs the word-list column types through ColumnObject as the program builds them: each column
 * reads its list from a sandboxed folder, draws through a scripted source, and reports files it
 * cannot open to recorded dialogs. The tests pin which file each type reads, the order of its
 * draws, that a missing file is reported once and yields empty text, and that a list read once is
 * shared between types. Messages other than getContent must answer empty without widgets, reads or
 * draws.
 */
#include "columns/typetable.h"
#include "core/wordlists.h"
#include "generators/columnobject.h"
#include "tests/support/recordingdialogs.h"
#include "tests/support/scriptedrandom.h"
#include "tests/support/wordlistsandbox.h"

#include <QCoreApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace rowsmith {
namespace {

using test::couldNotOpen;
using test::RecordingDialogs;
using test::ScriptedRandomSource;
using test::ShownMessage;
using test::WordListSandbox;

using enum type::Index;

class WordListGeneratorTest : public ::testing::Test {
protected:
    // Columns are built over the standard type table inside the fixture's container, and each gets
    // the fixture's scripted source before it makes a value.
    std::unique_ptr<ColumnObject> column(int type) {
        auto made = std::make_unique<ColumnObject>(standardTypes(), &container, 265, 0, type);
        made->setRandomSource(random);
        return made;
    }
    // Asks the column for count values in a row, one getContent call each.
    std::vector<std::string> values(ColumnObject& column, std::size_t count) {
        std::vector<std::string> result;
        for (std::size_t i = 0; i < count; ++i)
            result.push_back(column.getContent());
        return result;
    }

    RecordingDialogs dialogs;
    WordListSandbox sandbox;
    QWidget container;
    // The source of every column made by column().
    ScriptedRandomSource random;
};

struct SingleListCase {
    const char* name;
    int type;
    const char* fileName;
    std::vector<std::uint64_t> answers;
    std::vector<std::string> values;
};

// Each case names a type, the file it must read and the draws scripted for it.
class SingleListTest : public WordListGeneratorTest,
                       public ::testing::WithParamInterface<SingleListCase> {};

TEST_P(SingleListTest, PicksFromItsOwnListOnly) {
    const auto& c = GetParam();
    // Every file holds other words, so a value shows which file it came from.
    for (const char* fileName :
         {"cities.txt", "countries.txt", "hobbies.txt", "name_masc.txt", "name_fem.txt"})
        sandbox.write(fileName, std::string("first of ") + fileName + "\r\n\r\n" + "second of " +
                                    fileName + "\r\nthird of " + fileName);
    auto col = column(c.type);
    random.script(c.answers);
    EXPECT_EQ(values(*col, c.answers.size()), c.values);
    EXPECT_EQ(random.maxima(), std::vector<std::uint64_t>(c.answers.size(), 2));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_P(SingleListTest, AMissingFileIsReportedOnceAndGivesEmptyValues) {
    auto col = column(GetParam().type);
    // Three values but one message: the failed open is remembered, and an empty list draws
    // nothing.
    EXPECT_EQ(values(*col, 3), std::vector<std::string>(3, ""));
    EXPECT_EQ(dialogs.messages, (std::vector<ShownMessage>{couldNotOpen(GetParam().fileName)}));
    EXPECT_TRUE(random.maxima().empty());
}

// Prename reads the feminine file, the same file as FemininName.
INSTANTIATE_TEST_SUITE_P(
    Types, SingleListTest,
    ::testing::Values(
        SingleListCase{
            "City", city, "cities.txt", {1, 0}, {"second of cities.txt", "first of cities.txt"}},
        SingleListCase{"Country", country, "countries.txt", {2}, {"third of countries.txt"}},
        SingleListCase{"Hobbies", hobbies, "hobbies.txt", {0}, {"first of hobbies.txt"}},
        SingleListCase{
            "MasculinName", masculineName, "name_masc.txt", {1}, {"second of name_masc.txt"}},
        SingleListCase{"FemininName", feminineName, "name_fem.txt", {2}, {"third of name_fem.txt"}},
        SingleListCase{"Prename", prename, "name_fem.txt", {0}, {"first of name_fem.txt"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WordListGeneratorTest, AOneWordListGivesThatWordEveryTime) {
    sandbox.write("hobbies.txt", "chess\n");
    auto col = column(hobbies);
    random.script({0, 0, 0});
    EXPECT_EQ(values(*col, 3), std::vector<std::string>(3, "chess"));
    // A one-word list still asks for a draw, with maximum 0.
    EXPECT_EQ(random.maxima(), (std::vector<std::uint64_t>{0, 0, 0}));
}

TEST_F(WordListGeneratorTest, FemininNamePrenameAndRandomGenderShareOneList) {
    sandbox.write("name_fem.txt", "Zoë\n");
    sandbox.write("name_masc.txt", "Jiří\n");
    auto feminine = column(feminineName);
    // Four answers: one for the feminine value, one for prename, and a gender draw and a name draw
    // for the random gender value.
    random.script({0, 0, 0, 0});
    EXPECT_EQ(feminine->getContent(), "Zoë");
    // The file is not read again: the other types see the words read first.
    sandbox.write("name_fem.txt", "Anna\n");
    EXPECT_EQ(column(prename)->getContent(), "Zoë");
    EXPECT_EQ(column(randomGenderName)->getContent(), "Zoë");
}

TEST_F(WordListGeneratorTest, SwitchingFemininNameToPrenameKeepsTheList) {
    sandbox.write("name_fem.txt", "Ayşe\n");
    auto col = column(feminineName);
    random.script({0, 0});
    EXPECT_EQ(col->getContent(), "Ayşe");
    // The type change keeps the list already read, so the next value needs no file.
    EXPECT_EQ(col->changeType(prename), 1);
    EXPECT_EQ(col->getContent(), "Ayşe");
}

TEST_F(WordListGeneratorTest, EmailJoinsAPickFromEachListWithAnAt) {
    sandbox.write("email_name.txt", "anna \nbo\n");
    sandbox.write("email_domain.txt", "example.com\nmail.test\nExample.ORG\n");
    auto col = column(email);
    random.script({0, 0, 1, 2});
    EXPECT_EQ(values(*col, 2), (std::vector<std::string>{"anna @example.com", "bo@Example.ORG"}));
    // Two names ask for at most 1 and three domains for at most 2; the domain's case and the
    // name's trailing space stay as written.
    EXPECT_EQ(random.maxima(), (std::vector<std::uint64_t>{1, 2, 1, 2}));
}

TEST_F(WordListGeneratorTest, EmailWithBothFilesMissingReportsNameFileFirstAndGivesAnAt) {
    auto col = column(email);
    EXPECT_EQ(values(*col, 2), (std::vector<std::string>{"@", "@"}));
    // Both files are tried on the first value, the name file first, and neither is reported again
    // on the second.
    EXPECT_EQ(dialogs.messages, (std::vector<ShownMessage>{couldNotOpen("email_name.txt"),
                                                           couldNotOpen("email_domain.txt")}));
}

TEST_F(WordListGeneratorTest, EmailWithOneFileMissingKeepsTheOtherHalf) {
    sandbox.write("email_domain.txt", "example.net\n");
    auto col = column(email);
    random.script({0});
    // Only the domain is drawn; the missing name list adds nothing before the at sign.
    EXPECT_EQ(col->getContent(), "@example.net");
    EXPECT_EQ(dialogs.messages, (std::vector<ShownMessage>{couldNotOpen("email_name.txt")}));
}

TEST_F(WordListGeneratorTest, EmailWithTheDomainFileMissingEndsWithTheAt) {
    sandbox.write("email_name.txt", "bo\n");
    auto col = column(email);
    random.script({0});
    EXPECT_EQ(col->getContent(), "bo@");
    EXPECT_EQ(random.maxima(), (std::vector<std::uint64_t>{0}));
}

TEST_F(WordListGeneratorTest, RandomGenderDrawsTheGenderBeforeTheName) {
    sandbox.write("name_fem.txt", "Anna\nEmma\n");
    sandbox.write("name_masc.txt", "Ivan\nLuka\nOmar\n");
    auto col = column(randomGenderName);
    random.script({0, 1, 1, 2});
    EXPECT_EQ(values(*col, 2), (std::vector<std::string>{"Emma", "Omar"}));
    // Each value draws a gender with maximum 1, then an index in that gender's list: 0 then 1
    // gives Emma, 1 then 2 gives Omar.
    EXPECT_EQ(random.maxima(), (std::vector<std::uint64_t>{1, 1, 1, 2}));
}

TEST_F(WordListGeneratorTest, RandomGenderAsksForBothListsOnEveryValue) {
    sandbox.write("name_masc.txt", "Ivan\n");
    auto col = column(randomGenderName);
    random.script({1, 0, 0});
    EXPECT_EQ(col->getContent(), "Ivan");
    // Both lists are opened for the first value although the masculine gender was drawn, so the
    // missing feminine file is reported at once.
    EXPECT_EQ(dialogs.messages, (std::vector<ShownMessage>{couldNotOpen("name_fem.txt")}));
    // The feminine list is empty: that gender gives the empty text, without an index draw.
    EXPECT_EQ(col->getContent(), "");
    EXPECT_EQ(random.maxima(), (std::vector<std::uint64_t>{1, 0, 1}));
    // The message stays single after the second value.
    EXPECT_EQ(dialogs.messages.size(), 1u);
}

TEST_F(WordListGeneratorTest, RandomGenderWithBothFilesMissingReportsFeminineFirst) {
    auto col = column(randomGenderName);
    // One answer: the gender draw; neither empty list is drawn from, and both files are reported,
    // the feminine one first.
    random.script({1});
    EXPECT_EQ(col->getContent(), "");
    EXPECT_EQ(dialogs.messages, (std::vector<ShownMessage>{couldNotOpen("name_fem.txt"),
                                                           couldNotOpen("name_masc.txt")}));
}

class WordListProtocolTest : public WordListGeneratorTest,
                             public ::testing::WithParamInterface<int> {};

TEST_P(WordListProtocolTest, OtherMessagesCreateNothingDrawNothingAndAnswerEmpty) {
    auto col = column(GetParam());
    // Building the column adds no child widget to the container.
    EXPECT_TRUE(container.findChildren<QWidget*>().isEmpty());
    EXPECT_EQ(col->exported(), "");
    EXPECT_EQ(col->move(265, 25), 0);
    const Generator generator = standardTypes()[static_cast<std::size_t>(GetParam())].generator;
    // Only the exact getContent message makes a value: other messages, a different case, a
    // trailing space and the empty message all answer empty.
    for (const char* m : {"ctor", "move", "exported", "release", "getcontent", "getContent ", ""})
        EXPECT_EQ(generator(*col, m), "") << m;
    col->release();
    EXPECT_TRUE(container.findChildren<QWidget*>().isEmpty());
    // No list was asked for: no file was read and nothing was reported.
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(random.maxima().empty());
}

INSTANTIATE_TEST_SUITE_P(Types, WordListProtocolTest,
                         ::testing::Values(city, country, hobbies, masculineName, feminineName,
                                           prename, email, randomGenderName));

TEST(WordListFolder, IsTheExecutablesFolderUnlessATestSetsAnother) {
    EXPECT_EQ(wordListFolder(), QCoreApplication::applicationDirPath().toStdString());
    setWordListFolder("/somewhere");
    EXPECT_EQ(wordListFolder(), "/somewhere");
    // Restores the executable's folder so later tests read lists from the usual place.
    setWordListFolder(QCoreApplication::applicationDirPath().toStdString());
}

} // namespace
} // namespace rowsmith
