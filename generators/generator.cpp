#include "generators/generator.h"

#include "core/random.h"

namespace rowsmith {

std::string firstValue(const ValueMaker& maker) {
    // A single value is never cancelled.
    static const std::atomic<bool> running{false};
    std::string value;
    maker.append(value, 0, {randomSource(), running});
    return value;
}

} // namespace rowsmith
