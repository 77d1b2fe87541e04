#include "core/rangedraw.h"

#include "core/random.h"

#include <algorithm>
#include <cmath>

namespace rowsmith {

std::int64_t drawNumberInRange(std::int64_t from, std::int64_t to, RandomSource& random) {
    const auto low = static_cast<std::uint64_t>(std::min(from, to));
    const auto high = static_cast<std::uint64_t>(std::max(from, to));
    // The span of any two 64-bit bounds fits an unsigned 64-bit value; the sum wraps back into
    // the range between them.
    return static_cast<std::int64_t>(low + random.uniform(high - low));
}

double drawPrice(double from, double to, RandomSource& random) {
    const double low = std::min(from, to);
    const double high = std::max(from, to);
    const double steps = std::nearbyint((high - low) * 100.0);
    double price;
    if (steps < 18446744073709551616.0) {
        price = low + static_cast<double>(random.uniform(static_cast<std::uint64_t>(steps))) / 100;
    } else {
        // Bounds so far apart that a cent is far below the precision of a double: interpolate
        // between them without forming their (possibly infinite) difference.
        const double fraction = static_cast<double>(random.uniform((std::uint64_t{1} << 53) - 1)) /
                                static_cast<double>((std::uint64_t{1} << 53) - 1);
        price = low * (1.0 - fraction) + high * fraction;
    }
    return std::clamp(price, low, high);
}

} // namespace rowsmith
