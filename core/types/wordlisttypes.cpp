// "City", "Country", "Hobbies", "Masculin name", "Feminin name" (also "Prename"), "eMail" and
// "Name (Random gender)": values picked at random from the word lists. No attribute fields.

#include "core/types/wordlisttypes.h"

#include "core/datatype.h"
#include "core/random.h"
#include "core/wordlists.h"

#include <algorithm>
#include <array>

namespace rowsmith {

namespace {

class WordPickMaker final : public ValueMaker {
public:
    explicit WordPickMaker(const WordList& words) : words_(words) {}
    void append(std::string& out, std::int64_t, const MakeContext& context) const override {
        out += pickWord(words_, context.random);
    }
    std::size_t widestValueBytes() const override { return words_.longestLength(); }
    bool valuesArePlain(PlainTest isPlain) const override { return isPlain(words_.allBytes()); }

private:
    const WordList& words_;
};

class EmailMaker final : public ValueMaker {
public:
    EmailMaker(const WordList& names, const WordList& domains) : names_(names), domains_(domains) {}
    void append(std::string& out, std::int64_t, const MakeContext& context) const override {
        out += pickWord(names_, context.random);
        out += '@';
        out += pickWord(domains_, context.random);
    }
    std::size_t widestValueBytes() const override {
        return names_.longestLength() + 1 + domains_.longestLength();
    }
    bool valuesArePlain(PlainTest isPlain) const override {
        return isPlain("@") && isPlain(names_.allBytes()) && isPlain(domains_.allBytes());
    }

private:
    const WordList& names_;
    const WordList& domains_;
};

class RandomGenderNameMaker final : public ValueMaker {
public:
    RandomGenderNameMaker(const WordList& feminine, const WordList& masculine)
        : feminine_(feminine), masculine_(masculine) {}
    void append(std::string& out, std::int64_t, const MakeContext& context) const override {
        // The gender is drawn before the word.
        const WordList& words = context.random.uniform(1) == 0 ? feminine_ : masculine_;
        out += pickWord(words, context.random);
    }
    std::size_t widestValueBytes() const override {
        return std::max(feminine_.longestLength(), masculine_.longestLength());
    }
    bool valuesArePlain(PlainTest isPlain) const override {
        return isPlain(feminine_.allBytes()) && isPlain(masculine_.allBytes());
    }

private:
    const WordList& feminine_;
    const WordList& masculine_;
};

} // namespace

ValueMakerPtr wordPickMaker(const WordList& words) {
    return std::make_unique<const WordPickMaker>(words);
}

ValueMakerPtr emailMaker(const WordList& names, const WordList& domains) {
    return std::make_unique<const EmailMaker>(names, domains);
}

ValueMakerPtr randomGenderNameMaker(const WordList& feminine, const WordList& masculine) {
    return std::make_unique<const RandomGenderNameMaker>(feminine, masculine);
}

namespace datatype {

namespace {

template <const WordListFile& list> constexpr std::array<const WordListFile*, 1> oneList{&list};

ValueMakerPtr makeWordPick(FieldTexts, WordLists lists) {
    return wordPickMaker(*lists[0]);
}

// A pick from names, "@", a pick from domains; both lists are asked for before any draw, so that
// missing files are reported name file first.
constexpr std::array<const WordListFile*, 2> emailLists{&wordlist::emailName,
                                                        &wordlist::emailDomain};

ValueMakerPtr makeEmail(FieldTexts, WordLists lists) {
    return emailMaker(*lists[0], *lists[1]);
}

// Both lists are asked for, whichever gender is drawn.
constexpr std::array<const WordListFile*, 2> genderLists{&wordlist::femNames, &wordlist::mascNames};

ValueMakerPtr makeRandomGenderName(FieldTexts, WordLists lists) {
    return randomGenderNameMaker(*lists[0], *lists[1]);
}

// A type of picks from one list.
constexpr DataType pickType(const char* name, std::span<const WordListFile* const> list) {
    return {name, {}, list, makeWordPick};
}

} // namespace

extern constinit const DataType city = pickType("City", oneList<wordlist::cities>);
extern constinit const DataType country = pickType("Country", oneList<wordlist::countries>);
extern constinit const DataType hobbies = pickType("Hobbies", oneList<wordlist::hobbies>);
extern constinit const DataType masculineName =
    pickType("Masculin name", oneList<wordlist::mascNames>);
extern constinit const DataType feminineName =
    pickType("Feminin name", oneList<wordlist::femNames>);
// The same type as "Feminin name" under another name.
extern constinit const DataType prename = pickType("Prename", oneList<wordlist::femNames>);
extern constinit const DataType email{"eMail", {}, emailLists, makeEmail};
extern constinit const DataType randomGenderName{
    "Name (Random gender)", {}, genderLists, makeRandomGenderName};

} // namespace datatype

} // namespace rowsmith
