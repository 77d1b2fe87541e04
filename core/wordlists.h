#pragma once

// Word lists: the words of plain text files, one word per line, and the process-wide cache that
// reads each file once, on the first request for its key, from the word-list folder (the program
// sets the folder of its executable at start).
//
// Line rules: a line ends at CR, LF, CR LF or NUL; a line that is empty or holds only spaces is
// skipped; every other line is a word exactly as read, untrimmed. No encoding marker is recognised.
//
// The bytes are read as UTF-8: each byte that is not part of well-formed UTF-8 becomes U+FFFD, so
// that every export holds the same text, and the cache tells the user once per list.

#include "core/random.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rowsmith {

class WordList;

// Replaces every byte of bytes that is not part of well-formed UTF-8 with U+FFFD (core/utf8.h)
// and returns the line of the first: counted from 1 by the line rules above, CR LF as one line end,
// blank lines included. Nothing, and bytes untouched, when they are well-formed throughout.
std::optional<std::size_t> repairWordListUtf8(std::string& bytes);

// The words of a file's bytes, by the line rules above. The words are moved together inside the
// given buffer, which the list then keeps: no second copy of a large file is made.
WordList parseWordList(std::string bytes);

// An ordered list of words, stored back to back in one byte buffer with the offset where each
// word ends.
class WordList final {
public:
    WordList() = default;
    WordList(WordList&&) = default;
    WordList& operator=(WordList&&) = default;
    WordList(const WordList&) = delete;
    WordList& operator=(const WordList&) = delete;

    int count() const { return static_cast<int>(ends_.size()); }
    void clear();

    // The word at index, which must lie from 0 to count() - 1: the hot path of random picks.
    std::string_view item(int index) const {
        const auto i = static_cast<std::size_t>(index);
        const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
        return std::string_view(bytes_.data() + begin, ends_[i] - begin);
    }
    // Length in bytes of the longest word; 0 for an empty list.
    std::size_t longestLength() const { return longest_; }
    // Every word's bytes, back to back.
    std::string_view allBytes() const { return bytes_; }

private:
    friend WordList parseWordList(std::string bytes);

    std::string bytes_;
    std::vector<std::size_t> ends_;
    std::size_t longest_ = 0;
};

// A word list's cache key and its file name in the word-list folder. getWordList remembers in it
// the list it found, until the cache is cleared.
struct WordListFile {
    const std::string_view key;
    const std::string_view fileName;
    mutable WordList* list = nullptr;
    mutable std::uint64_t cacheGeneration = 0;
};

namespace wordlist {
inline const WordListFile femNames{"femNames", "name_fem.txt"};
inline const WordListFile mascNames{"mascNames", "name_masc.txt"};
inline const WordListFile cities{"cities", "cities.txt"};
inline const WordListFile countries{"countries", "countries.txt"};
inline const WordListFile hobbies{"hobbies", "hobbies.txt"};
inline const WordListFile emailName{"emailName", "email_name.txt"};
inline const WordListFile emailDomain{"emailDomain", "email_domain.txt"};
inline const WordListFile randomWords{"randomWords", "randomwords.txt"};
} // namespace wordlist

// The bytes of the word-list file at path, or nothing when it is not a regular file (a symbolic
// link to one counts), can't be opened or read, or holds more than maxBytes. Nothing else is read,
// and no FIFO, device, socket or directory makes the call wait. A file that grows while it is read
// is read up to its new end, still within maxBytes. Throws std::bad_alloc when its buffer can't be
// had.
std::optional<std::string> readWordListFile(const std::string& path, std::uint64_t maxBytes);

// The list cached under key (case-sensitive). The first request for a key makes its entry, then
// reads fileName from the word-list folder; a file that can't be read that way or is too large to
// hold in memory leaves the entry empty and shows "Couldn't open <fileName>." once. A file that is
// not UTF-8 throughout is repaired by repairWordListUtf8 and shows "<fileName> is not UTF-8 text
// (line <n>)." once, after its words are in the entry. No allocation failure of the load escapes.
// Later requests are one lookup, whatever fileName.
WordList& getWordList(std::string_view key, std::string_view fileName);

namespace detail {
// Counts the clears of the cache, so that a WordListFile can tell whether the list it remembers
// is current.
inline std::uint64_t wordListCacheGeneration = 1;
} // namespace detail

// getWordList(file.key, file.fileName), looked up once per file and cache generation. Inline: the
// generators ask for their lists for every value.
inline WordList& getWordList(const WordListFile& file) {
    if (file.cacheGeneration != detail::wordListCacheGeneration) {
        file.list = &getWordList(file.key, file.fileName);
        file.cacheGeneration = detail::wordListCacheGeneration;
    }
    return *file.list;
}

// A uniformly random word of the list, or the empty text, without any draw, for an empty list.
// Inline: a value of many words picks one per word.
inline std::string_view pickWord(const WordList& list, RandomSource& random) {
    const int count = list.count();
    if (count == 0)
        return {};
    return list.item(static_cast<int>(random.uniform(static_cast<std::uint64_t>(count - 1))));
}

// Whether the cache's entry for key is empty because its file could not be read or held in memory
// (and "Couldn't open" was shown); false for a key not asked for yet.
bool wordListUnread(std::string_view key);

// The folder the files are read from; while it is empty, the working folder.
const std::string& wordListFolder();
void setWordListFolder(std::string folder);
// For tests: forget every cached list, as at program start.
void clearWordListCache();

} // namespace rowsmith
