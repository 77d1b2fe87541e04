#pragma once

// The one source of random integers. Generators reach it through randomSource(); tests install a
// scripted source with ScopedRandomSource.

#include <cstdint>

namespace rowsmith {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // An integer from 0 to max, both included, every value equally likely.
    virtual std::uint64_t uniform(std::uint64_t max) = 0;
};

// xoshiro256** seeded once from a time-varying value; unbiased bounded draws by rejection.
class SystemRandomSource final : public RandomSource {
public:
    SystemRandomSource();
    explicit SystemRandomSource(std::uint64_t seed);
    std::uint64_t uniform(std::uint64_t max) override;

private:
    std::uint64_t next();
    // The rare end of a draw whose low bits fell below range: rejects them as long as they are
    // below the threshold that makes the draw unbiased, drawing again each time.
    std::uint64_t redraw(unsigned __int128 product, std::uint64_t range);
    std::uint64_t state_[4];
};

namespace detail {
// The source randomSource() gives, or null while the system source has not been asked for.
inline RandomSource* currentSource = nullptr;
RandomSource& makeSystemSource();
} // namespace detail

// Inline: generators ask for the source for every value.
inline RandomSource& randomSource() {
    return detail::currentSource ? *detail::currentSource : detail::makeSystemSource();
}

// Replaces the process-wide source for its lifetime.
class ScopedRandomSource final {
public:
    explicit ScopedRandomSource(RandomSource& source);
    ~ScopedRandomSource();
    ScopedRandomSource(const ScopedRandomSource&) = delete;
    ScopedRandomSource& operator=(const ScopedRandomSource&) = delete;

private:
    RandomSource* previous_;
};

} // namespace rowsmith
