#include "generators/wordlistgenerators.h"

#include "core/random.h"
#include "core/wordlists.h"

#include <algorithm>

namespace rowsmith {

namespace {

template <const WordListFile& list> std::string pickValue() {
    return std::string(pickWord(getWordList(list), randomSource()));
}

std::string emailValue() {
    // Both lists are asked for before any draw, so missing files are reported name file first.
    const WordList& names = getWordList(wordlist::emailName);
    const WordList& domains = getWordList(wordlist::emailDomain);
    RandomSource& random = randomSource();
    const std::string_view local = pickWord(names, random);
    const std::string_view domain = pickWord(domains, random);
    // Made at its final size and filled in, without an append per piece.
    std::string value(local.size() + 1 + domain.size(), '@');
    std::copy(local.begin(), local.end(), value.begin());
    std::copy(domain.begin(), domain.end(),
              value.end() - static_cast<std::ptrdiff_t>(domain.size()));
    return value;
}

std::string randomGenderNameValue() {
    const WordList& feminine = getWordList(wordlist::femNames);
    const WordList& masculine = getWordList(wordlist::mascNames);
    RandomSource& random = randomSource();
    const WordList& list = random.uniform(1) == 0 ? feminine : masculine;
    return std::string(pickWord(list, random));
}

template <std::string (*value)()>
std::string wordListGenerator(ColumnObject&, std::string_view message) {
    if (message == message::getContent)
        return value();
    return {};
}

} // namespace

std::string cityGenerator(ColumnObject& column, std::string_view message) {
    return wordListGenerator<pickValue<wordlist::cities>>(column, message);
}

std::string countryGenerator(ColumnObject& column, std::string_view message) {
    return wordListGenerator<pickValue<wordlist::countries>>(column, message);
}

std::string hobbiesGenerator(ColumnObject& column, std::string_view message) {
    return wordListGenerator<pickValue<wordlist::hobbies>>(column, message);
}

std::string masculineNameGenerator(ColumnObject& column, std::string_view message) {
    return wordListGenerator<pickValue<wordlist::mascNames>>(column, message);
}

std::string feminineNameGenerator(ColumnObject& column, std::string_view message) {
    return wordListGenerator<pickValue<wordlist::femNames>>(column, message);
}

std::string emailGenerator(ColumnObject& column, std::string_view message) {
    return wordListGenerator<emailValue>(column, message);
}

std::string randomGenderNameGenerator(ColumnObject& column, std::string_view message) {
    return wordListGenerator<randomGenderNameValue>(column, message);
}

} // namespace rowsmith
