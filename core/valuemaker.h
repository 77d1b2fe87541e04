#pragma once

// Value makers: the values of one column for an export, made without any widget. A column's
// maker is made on the GUI thread from a snapshot of the column's attributes when an export
// starts; from then on any number of threads use it at once, each with its own random source.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace rowsmith {

class RandomSource;

// What a maker gets with every value: the random source of the thread that asks, and the flag that
// stops the build. A maker that may take long for one value (many words) checks the flag now and
// then and throws ExportCancelled once it is set.
struct MakeContext {
    RandomSource& random;
    const std::atomic<bool>& stop;
};

// A test of a text that judges every byte on its own, such as whether a format leaves it unquoted.
using PlainTest = bool (*)(std::string_view text);

// The values of one column of an export that depend on every value made before them in the export
// (unique names): the row engine settles them a block of rows at a time, one block after the
// other in block order, one thread at a time, so that they are the same for any number of workers.
// One per worker and column, reused from block to block.
class SettledValues {
public:
    virtual ~SettledValues() = default;
    // Rows first to end - 1, the worker's next block: makes what their values need that does not
    // depend on the values before them. Any number of workers at once, each with its own.
    virtual void prepare(std::int64_t first, std::int64_t end) = 0;
    // Settles the prepared block's values, after every block before it and, in its block, after
    // the columns before it that have settled values. One thread at a time. Throws
    // ExportCancelled soon once stop is set.
    virtual void settle(const std::atomic<bool>& stop) = 0;
    // Appends the settled value of row, a row of the block.
    virtual void append(std::string& out, std::int64_t row) const = 0;
};

// What a maker with settled values learns of the export.
struct SettledExport {
    // The export's seed.
    std::uint64_t seed;
    // The column's place in the row, counted from 0.
    std::size_t column;
    // The values of all columns with settled values together: rows times such columns; 0 when
    // the engine only asks which columns have settled values.
    std::uint64_t values;
};

class ValueMaker {
public:
    virtual ~ValueMaker() = default;
    // Appends the value of the export's row `row`, counted from 0, to out.
    virtual void append(std::string& out, std::int64_t row, const MakeContext& context) const = 0;
    // The most bytes any one value can take, before the format quotes it: with the number of
    // workers, what an export may hold in memory at once.
    virtual std::size_t widestValueBytes() const = 0;
    // The width of the widest of the values of rows 0 to rows - 1 where the maker knows it without
    // making them (counters), so that a size estimated from the first row allows for values that
    // grow; else 0.
    virtual std::size_t widestWidth(std::int64_t rows) const {
        (void)rows;
        return 0;
    }
    // True when every value the maker can make passes isPlain, a test that judges every byte on
    // its own: known from the bytes its values are made of, so that a row format can skip quoting
    // them. False where the maker cannot tell.
    virtual bool valuesArePlain(PlainTest isPlain) const {
        (void)isPlain;
        return false;
    }
    // A maker whose values depend on the ones before it answers settled values of its own for
    // each worker of an export, instead of append; others none. The engine asks on the thread
    // that starts the export, before any worker runs, so that the maker may make room for the
    // export's values then.
    virtual std::unique_ptr<SettledValues> settledValues(const SettledExport& shape) const {
        (void)shape;
        return nullptr;
    }
};

using ValueMakerPtr = std::unique_ptr<const ValueMaker>;

} // namespace rowsmith
