/*
 * Checks the makers that pick from word lists: a single pick, an email joining a name and a domain
 * with an at sign, and a name from one of two lists chosen by a gender draw. Each draw's maximum
 * is the list's size minus one. An empty list takes no draw and its part of the value stays empty.
 * The last suite checks which characters, in any list a maker uses, turn each flag false.
 */
#include "core/types/wordlisttypes.h"
#include "core/wordlists.h"
#include "tests/support/makercases.h"

namespace rowsmith::test {
namespace {

// The lists the cases draw from; they outlive every maker.
const WordList cities = parseWordList("Berlin\nParis\nRome\n");
// The email keeps the trailing space of this first name, so words are not trimmed.
const WordList emailNames = parseWordList("tom \nann\n");
const WordList emailDomains = parseWordList("example.org\n");
// The gender draw picks the list: 0 picks this one, where a second draw with maximum 1 and answer
// 1 gives Eva. 1 picks the masculine list, whose single name takes a draw with maximum 0.
const WordList feminine = parseWordList("Anna\nEva\n");
const WordList masculine = parseWordList("Tom\n");
const WordList noWords;

// An email draws the name index first and the domain second. Answers {0, 0} against maxima {1, 0}
// give the name tom followed by example.org.
INSTANTIATE_TEST_SUITE_P(
    WordLists, MakerValueTest,
    ::testing::Values(
        MakerCase{"PickOfTheIndexDrawn", [] { return wordPickMaker(cities); }, 0, {2}, {2}, "Rome"},
        MakerCase{
            "PickFromAnEmptyListIsEmpty", [] { return wordPickMaker(noWords); }, 0, {}, {}, ""},
        MakerCase{"EmailNameThenDomain",
                  [] { return emailMaker(emailNames, emailDomains); },
                  0,
                  {0, 0},
                  {1, 0},
                  "tom @example.org"},
        MakerCase{"EmailWithoutNames",
                  [] { return emailMaker(noWords, emailDomains); },
                  0,
                  {0},
                  {0},
                  "@example.org"},
        MakerCase{"EmailWithoutDomains",
                  [] { return emailMaker(emailNames, noWords); },
                  0,
                  {1},
                  {1},
                  "ann@"},
        MakerCase{
            "EmailWithoutEitherList", [] { return emailMaker(noWords, noWords); }, 0, {}, {}, "@"},
        MakerCase{"GenderZeroPicksAFeminineName",
                  [] { return randomGenderNameMaker(feminine, masculine); },
                  0,
                  {0, 1},
                  {1, 1},
                  "Eva"},
        MakerCase{"GenderOnePicksAMasculineName",
                  [] { return randomGenderNameMaker(feminine, masculine); },
                  0,
                  {1, 0},
                  {1, 0},
                  "Tom"},
        MakerCase{"GenderOfAnEmptyListGivesNothing",
                  [] { return randomGenderNameMaker(feminine, noWords); },
                  0,
                  {1},
                  {1},
                  ""}),
    caseName<MakerCase>);

const WordList quoteWord = parseWordList("D'Arcy\n");
const WordList backslashWord = parseWordList("a\\b\n");
const WordList markupWord = parseWordList("a<b\n");
// Non-ASCII bytes in a word turn only the second flag false.
const WordList umlautWord = parseWordList("Z\xC3\xBCrich\n");

// A quote or a backslash turns the first flag false, and markup or non-ASCII bytes turn the second
// false. The gender maker's flags cover both of its lists: a quote in one list is enough.
INSTANTIATE_TEST_SUITE_P(
    Makers, PlainValuesTest,
    ::testing::Values(
        PlainCase{"PlainWords", [] { return wordPickMaker(cities); }, true, true},
        PlainCase{"WordsWithAQuote", [] { return wordPickMaker(quoteWord); }, false, true},
        PlainCase{"WordsWithABackslash", [] { return wordPickMaker(backslashWord); }, false, true},
        PlainCase{"WordsWithNonAscii", [] { return wordPickMaker(umlautWord); }, true, false},
        PlainCase{"PlainEmail", [] { return emailMaker(emailNames, emailDomains); }, true, true},
        PlainCase{"EmailWithAQuotedDomain", [] { return emailMaker(emailNames, quoteWord); }, false,
                  true},
        PlainCase{"EmailWithMarkupInTheName", [] { return emailMaker(markupWord, emailDomains); },
                  true, false},
        PlainCase{"GenderWithAQuoteInOneList",
                  [] { return randomGenderNameMaker(feminine, quoteWord); }, false, true}),
    caseName<PlainCase>);

} // namespace
} // namespace rowsmith::test
