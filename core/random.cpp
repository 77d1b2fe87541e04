/*
 * Turns seeds into generator state: splitMix64 spreads one 64-bit value over a stream of mixed
 * words, which fill a RandomSource's four state words, and redraw finishes the rare draws that
 * uniform's fast check could not accept.
 */
#include "core/random.h"

#include <chrono>
#include <random>

namespace rowsmith {

std::uint64_t splitMix64(std::uint64_t& state) {
    std::uint64_t z = (state += splitMix64Increment);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

std::uint64_t timeVaryingSeed() {
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    std::random_device device;
    return static_cast<std::uint64_t>(ticks) ^ (std::uint64_t{device()} << 32) ^ device();
}

RandomSource::RandomSource(std::uint64_t seed, Draws draws) : draws_(draws) {
    for (auto& word : state_)
        word = splitMix64(seed);
}

SystemRandomSource::SystemRandomSource() : SystemRandomSource(timeVaryingSeed()) {}

std::uint64_t RandomSource::redraw(unsigned __int128 product, std::uint64_t range) {
    // This is 2^64 mod range, computed in 64 bits; draws whose low half falls below it are
    // rejected. Example: range 3 gives threshold 1.
    const std::uint64_t threshold = (0 - range) % range;
    while (static_cast<std::uint64_t>(product) < threshold)
        product = static_cast<unsigned __int128>(next()) * range;
    return static_cast<std::uint64_t>(product >> 64);
}

} // namespace rowsmith
