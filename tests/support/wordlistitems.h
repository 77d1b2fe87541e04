#pragma once

#include "core/wordlists.h"

#include <string>

namespace rowsmith::test {

// The word at index, or the empty text for any index outside 0 to count() - 1.
inline std::string itemOrEmpty(const WordList& list, int index) {
    if (index < 0 || index >= list.count())
        return {};
    return std::string(list.item(index));
}

} // namespace rowsmith::test
