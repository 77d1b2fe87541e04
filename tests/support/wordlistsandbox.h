#pragma once

#include "tests/support/recordingdialogs.h"

#include <string>
#include <string_view>

#include <QTemporaryDir>

namespace rowsmith::test {

// An empty temporary folder from which the word-list cache reads, with the cache emptied as at
// program start. The cache is emptied again, and the folder restored, when the sandbox goes.
class WordListSandbox final {
public:
    WordListSandbox();
    ~WordListSandbox();
    WordListSandbox(const WordListSandbox&) = delete;
    WordListSandbox& operator=(const WordListSandbox&) = delete;

    // Creates or replaces a file of the folder with exactly these bytes.
    void write(std::string_view fileName, std::string_view bytes) const;
    std::string path(std::string_view fileName) const;

private:
    std::string previousFolder_;
    QTemporaryDir folder_;
};

// The box shown for a word-list file that can't be opened.
inline ShownMessage couldNotOpen(const std::string& fileName) {
    return {MessageIcon::Error, "Error", "Couldn't open " + fileName + "."};
}

// The box shown for a word-list file holding bytes that are not UTF-8, from line on.
inline ShownMessage notUtf8(const std::string& fileName, std::size_t line) {
    return {MessageIcon::Error, "Error",
            fileName + " is not UTF-8 text (line " + std::to_string(line) + ")."};
}

} // namespace rowsmith::test
