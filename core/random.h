#pragma once

// The one source of random integers, and the seeds it starts from: a run's seed, fixed or
// time-varying, from which each stream derives its own with splitmix64.

#include <cstdint>

namespace rowsmith {

// What splitmix64 adds to its state before each output.
inline constexpr std::uint64_t splitMix64Increment = 0x9e3779b97f4a7c15ULL;

// The next output of splitmix64 from state, which it advances.
std::uint64_t splitMix64(std::uint64_t& state);

// A seed that differs from run to run.
std::uint64_t timeVaryingSeed();

// Draws of xoshiro256**, inline, since values take several draws each; test doubles instead see
// every draw through draw(), to script or watch them.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    RandomSource(const RandomSource&) = delete;
    RandomSource& operator=(const RandomSource&) = delete;

    // An integer from 0 to max, both included, every value equally likely.
    std::uint64_t uniform(std::uint64_t max) {
        if (draws_ == Draws::ThroughDraw) [[unlikely]]
            return draw(max);
        return generated(max);
    }

protected:
    enum class Draws { Generated, ThroughDraw };
    RandomSource(std::uint64_t seed, Draws draws);
    // A test double's, which overrides draw().
    RandomSource() : RandomSource(0, Draws::ThroughDraw) {}

    // The generator's draw; a double overrides it, and may call it to watch the generator's draws.
    virtual std::uint64_t draw(std::uint64_t max) { return generated(max); }

private:
    std::uint64_t generated(std::uint64_t max) {
        if (max == UINT64_MAX) [[unlikely]]
            return next();
        // Lemire's multiply-and-reject: unbiased, and almost never loops.
        const std::uint64_t range = max + 1;
        const unsigned __int128 product = static_cast<unsigned __int128>(next()) * range;
        if (static_cast<std::uint64_t>(product) < range) [[unlikely]]
            return redraw(product, range);
        return static_cast<std::uint64_t>(product >> 64);
    }

    static std::uint64_t rotateLeft(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

    std::uint64_t next() {
        const std::uint64_t result = rotateLeft(state_[1] * 5, 7) * 9;
        const std::uint64_t t = state_[1] << 17;
        state_[2] ^= state_[0];
        state_[3] ^= state_[1];
        state_[1] ^= state_[2];
        state_[0] ^= state_[3];
        state_[2] ^= t;
        state_[3] = rotateLeft(state_[3], 45);
        return result;
    }

    // The rare end of a draw whose low bits fell below range: rejects them as long as they are
    // below the threshold that makes the draw unbiased, drawing again each time.
    std::uint64_t redraw(unsigned __int128 product, std::uint64_t range);

    std::uint64_t state_[4];
    Draws draws_;
};

// The generator seeded once, from a time-varying value or a given seed.
class SystemRandomSource final : public RandomSource {
public:
    SystemRandomSource();
    explicit SystemRandomSource(std::uint64_t seed) : RandomSource(seed, Draws::Generated) {}
};

} // namespace rowsmith
