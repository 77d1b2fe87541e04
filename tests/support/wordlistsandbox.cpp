/*
 * Points the word-list cache at a fresh temporary folder for as long as the sandbox lives,
 * emptying the cache on entry and again on exit so lists cached from the other folder are dropped.
 */
#include "tests/support/wordlistsandbox.h"

#include "core/wordlists.h"

#include <fstream>
#include <stdexcept>

namespace rowsmith::test {

// The previous folder is read in the initializer, before anything is changed, so the destructor
// can put it back.
WordListSandbox::WordListSandbox() : previousFolder_(wordListFolder()) {
    if (!folder_.isValid())
        throw std::runtime_error("no temporary folder for word lists");
    clearWordListCache();
    setWordListFolder(folder_.path().toStdString());
}

WordListSandbox::~WordListSandbox() {
    setWordListFolder(previousFolder_);
    clearWordListCache();
}

void WordListSandbox::write(std::string_view fileName, std::string_view bytes) const {
    std::ofstream file(path(fileName), std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file)
        throw std::runtime_error("cannot write " + path(fileName));
}

std::string WordListSandbox::path(std::string_view fileName) const {
    return folder_.path().toStdString() + "/" + std::string(fileName);
}

} // namespace rowsmith::test
