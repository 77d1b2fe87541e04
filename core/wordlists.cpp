#include "core/wordlists.h"

#include "core/dialogs.h"
#include "core/memorybudget.h"
#include "core/regularfile.h"
#include "core/utf8.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <unordered_map>
#include <unordered_set>
#include <variant>

namespace rowsmith {

namespace {

bool endsLine(char c) {
    return c == '\n' || c == '\r' || c == '\0';
}

// The line, counted from 1, that holds the byte at offset: every line end before it counts, CR LF
// once.
std::size_t lineAt(std::string_view bytes, std::size_t offset) {
    std::size_t line = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        const bool endOfCrLf = bytes[i] == '\n' && i > 0 && bytes[i - 1] == '\r';
        if (endsLine(bytes[i]) && !endOfCrLf)
            ++line;
    }
    return line;
}

bool isBlank(std::string_view line) {
    return line.find_first_not_of(' ') == std::string_view::npos;
}

// Keys are looked up as string_views, without making a std::string per request.
struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const {
        return std::hash<std::string_view>{}(key);
    }
};

struct Cache {
    std::unordered_map<std::string, WordList, KeyHash, std::equal_to<>> lists{512};
    // The keys whose files could not be read or held in memory.
    std::unordered_set<std::string, KeyHash, std::equal_to<>> unreadable;
    std::string folder;
};

// Never destroyed: worker threads may still read the lists while the program ends.
Cache& cache() {
    static auto* instance = new Cache;
    return *instance;
}

// The file's path: in the word-list folder, or in the working folder while none is set.
std::string pathInFolder(std::string_view fileName) {
    const std::string& folder = cache().folder;
    return folder.empty() ? std::string(fileName) : folder + '/' + std::string(fileName);
}

// The most bytes a word-list file may hold. Its parsed list keeps the bytes and, per word, one
// 8-byte offset where the word ends, which for short words is nearly as much again; the rest of
// the program needs memory too. Half of the available memory leaves room for all of that. A file
// of still shorter lines that runs out anyway ends in an allocation failure, which the loader
// catches; so does any file while the available memory is unknown.
std::uint64_t wordListBudget() {
    const std::optional<std::uint64_t> available = availableMemoryBytes();
    return available ? *available / 2 : std::numeric_limits<std::uint64_t>::max();
}

// What went wrong while a list was loaded: the text of the box to show, and whether the file was
// left unread.
struct LoadProblem {
    std::string text;
    bool unread;
};

LoadProblem couldNotOpen(std::string_view fileName) {
    return {"Couldn't open " + std::string(fileName) + ".", true};
}

// Reads, repairs and parses the file into list, and returns what to show about it, if anything. A
// file that can't be read or held in memory leaves list untouched.
std::optional<LoadProblem> loadWordList(std::string_view fileName, WordList& list) {
    try {
        std::optional<std::string> bytes =
            readWordListFile(pathInFolder(fileName), wordListBudget());
        if (!bytes)
            return couldNotOpen(fileName);
        const std::optional<std::size_t> badLine = repairWordListUtf8(*bytes);
        list = parseWordList(std::move(*bytes));
        if (!badLine)
            return std::nullopt;
        return LoadProblem{std::string(fileName) + " is not UTF-8 text (line " +
                               std::to_string(*badLine) + ").",
                           false};
    } catch (const std::bad_alloc&) {
        return couldNotOpen(fileName);
    }
}

} // namespace

void WordList::clear() {
    bytes_.clear();
    ends_.clear();
    longest_ = 0;
}

std::optional<std::size_t> repairWordListUtf8(std::string& bytes) {
    const std::size_t firstBad = firstBadUtf8Byte(bytes);
    if (firstBad == std::string::npos)
        return std::nullopt;
    const std::size_t line = lineAt(bytes, firstBad);
    bytes = repairUtf8(bytes);
    return line;
}

WordList parseWordList(std::string bytes) {
    WordList list;
    char* const data = bytes.data();
    const std::size_t size = bytes.size();
    std::size_t kept = 0; // the words found so far stand back to back in data[0, kept)
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i <= size; ++i) {
        if (i < size && !endsLine(data[i]))
            continue;
        const std::size_t length = i - lineStart;
        if (!isBlank(std::string_view(data + lineStart, length))) {
            std::memmove(data + kept, data + lineStart, length);
            kept += length;
            list.ends_.push_back(kept);
            list.longest_ = std::max(list.longest_, length);
        }
        lineStart = i + 1;
    }
    bytes.resize(kept);
    list.bytes_ = std::move(bytes);
    return list;
}

WordList& getWordList(std::string_view key, std::string_view fileName) {
    auto& lists = cache().lists;
    if (const auto found = lists.find(key); found != lists.end())
        return found->second;
    // The entry exists before the file is opened, so a failed load is not tried again.
    WordList& list = lists.try_emplace(std::string(key)).first->second;
    if (const std::optional<LoadProblem> problem = loadWordList(fileName, list)) {
        if (problem->unread)
            cache().unreadable.emplace(key);
        showError(problem->text);
    }
    return list;
}

std::optional<std::string> readWordListFile(const std::string& path, std::uint64_t maxBytes) {
    std::variant<std::string, FileReadFailure> read = readRegularFile(path, maxBytes);
    if (auto* bytes = std::get_if<std::string>(&read))
        return std::move(*bytes);
    return std::nullopt;
}

const std::string& wordListFolder() {
    return cache().folder;
}

void setWordListFolder(std::string folder) {
    cache().folder = std::move(folder);
}

void clearWordListCache() {
    ++detail::wordListCacheGeneration;
    cache().lists.clear();
    cache().unreadable.clear();
}

bool wordListUnread(std::string_view key) {
    return cache().unreadable.contains(key);
}

} // namespace rowsmith
