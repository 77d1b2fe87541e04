// The row engine on its own: rows made by worker threads from plain value makers, no widgets.
#include "core/exportprogress.h"
#include "core/random.h"
#include "core/rowformat.h"
#include "export/rowengine.h"
#include "export/rowsink.h"

#include <atomic>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace rowsmith {
namespace {

// The row's own number, which it says may be as wide as widest.
class RowNumberMaker final : public ValueMaker {
public:
    explicit RowNumberMaker(std::size_t widest = 0) : widest_(widest) {}
    void append(std::string& out, std::int64_t row, const MakeContext&) const override {
        out += std::to_string(row);
    }
    std::size_t widestWidth(std::int64_t) const override { return widest_; }

private:
    std::size_t widest_;
};

// A drawn number, then as many letters as another draw says: values of every length.
class DrawnMaker final : public ValueMaker {
public:
    void append(std::string& out, std::int64_t, const MakeContext& context) const override {
        out += std::to_string(context.random.uniform(999999));
        out.append(context.random.uniform(40), 'x');
    }
};

// Throws std::bad_alloc at one row.
class FailingMaker final : public ValueMaker {
public:
    explicit FailingMaker(std::int64_t failAt) : failAt_(failAt) {}
    void append(std::string& out, std::int64_t row, const MakeContext&) const override {
        if (row == failAt_)
            throw std::bad_alloc();
        out += 'v';
    }

private:
    std::int64_t failAt_;
};

// One value that never ends on its own: it looks at the stop flag as a long value does.
class EndlessMaker final : public ValueMaker {
public:
    void append(std::string& out, std::int64_t, const MakeContext& context) const override {
        for (;;) {
            if (context.stop.load())
                throw ExportCancelled();
            out += "word ";
            if (out.size() > (1 << 16))
                out.clear();
        }
    }
};

// Keeps every chunk and every estimate, in order.
class RecordingSink final : public RowSink {
public:
    void expectBytes(std::uint64_t estimate) override {
        estimates.push_back(estimate);
        textBeforeEstimate = text.size();
    }
    void write(std::string_view chunk) override {
        chunks.push_back(chunk.size());
        text.append(chunk);
    }

    std::string text;
    std::vector<std::size_t> chunks;
    std::vector<std::uint64_t> estimates;
    std::size_t textBeforeEstimate = 0;
};

// Lines of the values, separated by ';', between "[" and "]".
RowFormat lineFormat(std::size_t columns) {
    RowFormat format;
    format.opening = "[";
    format.rowStart = "<";
    for (std::size_t i = 0; i < columns; ++i)
        format.valueStarts.emplace_back(i == 0 ? "" : ";");
    format.rowEnd = ">\n";
    format.closing = "]";
    format.quoteValue = [](std::string&, std::size_t, std::string&) {};
    format.isPlainValue = [](std::string_view) { return true; };
    return format;
}

struct Build {
    std::string text;
    std::vector<std::size_t> chunks;
    int finished = 0;
};

Build build(const std::vector<const ValueMaker*>& makers, std::int32_t rows, BuildShape shape,
            std::size_t chunkSize) {
    RecordingSink sink;
    const RowFormat format = lineFormat(makers.size());
    Build result;
    RowEngine engine({makers, rows, format, sink, [&result] { ++result.finished; }, chunkSize},
                     shape);
    engine.join();
    result.text = sink.text;
    result.chunks = sink.chunks;
    return result;
}

struct ShapeCase {
    std::int32_t blockRows;
    std::size_t chunkSize;
};

class SameTextTest : public ::testing::TestWithParam<ShapeCase> {};

// With one seed, any number of workers makes the same text, for blocks and chunks that split the
// rows anywhere; the rows come in order, and the chunks are of the chunk size but the last.
TEST_P(SameTextTest, AnyNumberOfWorkersMakesTheSameText) {
    const RowNumberMaker number;
    const DrawnMaker drawn;
    const std::vector<const ValueMaker*> makers{&number, &drawn};
    constexpr std::int32_t rows = 5000;
    const auto [blockRows, chunkSize] = GetParam();
    const Build one = build(makers, rows, {1, blockRows, 42}, chunkSize);
    for (const unsigned workers : {2u, 7u}) {
        const Build many = build(makers, rows, {workers, blockRows, 42}, chunkSize);
        ASSERT_EQ(many.text, one.text) << workers << " workers";
        EXPECT_EQ(many.finished, 1);
    }
    std::size_t at = 1;
    for (std::int32_t row = 0; row < rows; ++row) {
        const std::string start = "<" + std::to_string(row) + ";";
        ASSERT_EQ(one.text.compare(at, start.size(), start), 0) << row;
        at = one.text.find('\n', at) + 1;
    }
    EXPECT_EQ(one.text.substr(at), "]");
    for (std::size_t i = 0; i + 1 < one.chunks.size(); ++i)
        ASSERT_EQ(one.chunks[i], chunkSize) << i;
    // Another seed, other values.
    EXPECT_NE(build(makers, rows, {2, blockRows, 43}, chunkSize).text, one.text);
}

INSTANTIATE_TEST_SUITE_P(Shapes, SameTextTest,
                         ::testing::Values(ShapeCase{1, 4096}, ShapeCase{3, 7},
                                           ShapeCase{1000, 64 * 1024}, ShapeCase{2048, 100},
                                           ShapeCase{9999, 1 << 20}));

TEST(RowEngine, NoRowsMakeTheOpeningAndClosingAndFinishOnce) {
    const RowNumberMaker number;
    for (const unsigned workers : {1u, 3u}) {
        const Build empty = build({&number}, 0, {workers, 10, 1}, 4);
        EXPECT_EQ(empty.text, "[]");
        EXPECT_EQ(empty.finished, 1);
    }
}

// The sink learns the size of the whole text from the first row, before anything after the
// opening reaches it; a column of known widest width counts at that width.
TEST(RowEngine, TheEstimateComesFromTheFirstRowBeforeTheRows) {
    const RowNumberMaker number;
    const RowNumberMaker wide(5);
    const std::vector<const ValueMaker*> makers{&number, &wide};
    RecordingSink sink;
    const RowFormat format = lineFormat(2);
    RowEngine engine({makers, 1000, format, sink, {}, 1}, {2, 7, 1});
    engine.join();
    // "<0;0>\n" is 6 bytes, and its second value grows from 1 to 5 bytes.
    ASSERT_EQ(sink.estimates, (std::vector<std::uint64_t>{1 + 1000 * (6 + 4) + 1}));
    EXPECT_LE(sink.textBeforeEstimate, 1u);
}

// A maker that fails ends the build with its failure; the finish does not run.
TEST(RowEngine, TheFirstFailureEndsTheBuild) {
    const FailingMaker failing(3000);
    const RowNumberMaker number;
    RecordingSink sink;
    const RowFormat format = lineFormat(2);
    bool finished = false;
    const std::vector<const ValueMaker*> makers{&number, &failing};
    RowEngine engine({makers, 100000, format, sink, [&finished] { finished = true; }, 64},
                     {2, 100, 1});
    EXPECT_THROW(engine.join(), std::bad_alloc);
    EXPECT_FALSE(finished);
    EXPECT_EQ(sink.text.find("<3000;"), std::string::npos);
}

// Cancel reaches a worker inside a value that would never end.
TEST(RowEngine, CancelEndsTheBuildAlsoInsideOneEndlessValue) {
    const EndlessMaker endless;
    RecordingSink sink;
    const RowFormat format = lineFormat(1);
    const std::vector<const ValueMaker*> makers{&endless};
    RowEngine engine({makers, 10, format, sink, {}, 1 << 20}, {2, 1, 1});
    EXPECT_FALSE(engine.waitFor(std::chrono::milliseconds(50)));
    engine.cancel();
    EXPECT_THROW(engine.join(), ExportCancelled);
    EXPECT_EQ(sink.text, "");
}

// A source installed for tests serves every draw, from one worker, in row order.
TEST(RowEngine, AnInstalledSourceServesEveryDrawInRowOrder) {
    class Counting final : public RandomSource {
    public:
        std::uint64_t draw(std::uint64_t) override { return next++; }
        std::uint64_t next = 0;
    } counting;
    const ScopedRandomSource installed(counting);
    class Drawing final : public ValueMaker {
    public:
        void append(std::string& out, std::int64_t, const MakeContext& context) const override {
            out += std::to_string(context.random.uniform(1000000));
        }
    } drawing;
    const Build built = build({&drawing}, 5, {4, 1, 1}, 3);
    EXPECT_EQ(built.text, "[<0>\n<1>\n<2>\n<3>\n<4>\n]");
}

} // namespace
} // namespace rowsmith
