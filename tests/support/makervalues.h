#pragma once

#include "core/random.h"
#include "core/valuemaker.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace rowsmith::test {

// The values maker gives rows 0 to rowCount - 1, each made on its own, never stopped.
inline std::vector<std::string> valuesOfRows(const ValueMaker& maker, std::size_t rowCount,
                                             RandomSource& random) {
    const std::atomic<bool> running{false};
    std::vector<std::string> values(rowCount);
    for (std::size_t row = 0; row < rowCount; ++row)
        maker.append(values[row], static_cast<std::int64_t>(row), {random, running});
    return values;
}

} // namespace rowsmith::test
