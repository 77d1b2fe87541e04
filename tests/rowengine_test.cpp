// The row engine on its own: rows made by worker threads from plain value makers, no widgets; and
// the SQL and XML texts of export jobs.
#include "core/exportprogress.h"
#include "core/memorybudget.h"
#include "core/random.h"
#include "core/rowformat.h"
#include "core/types/countertypes.h"
#include "core/types/loremipsumtype.h"
#include "core/types/rangetypes.h"
#include "core/types/usernametype.h"
#include "core/types/wordlisttypes.h"
#include "core/usernames.h"
#include "core/wordlists.h"
#include "engine/rowengine.h"
#include "engine/rowsink.h"
#include "engine/threadstart.h"
#include "engine/writers.h"
#include "tests/support/wholetext.h"

#include <atomic>
#include <chrono>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_set>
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
    std::size_t widestValueBytes() const override { return 20; }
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
    std::size_t widestValueBytes() const override { return 6 + 40; }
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
    std::size_t widestValueBytes() const override { return 1; }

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
    std::size_t widestValueBytes() const override { return (1 << 16) + 5; }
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

// A job of one column of each kind of value (quoted and plain ones, counters and word lists),
// seeded.
ExportJob seededJob(ExportFormat format, const WordList& words) {
    ExportJob job;
    job.tableName = "t";
    job.columnNames = {"range", "price", "counter", "text", "lorem", "pick", "email", "name"};
    job.makers.push_back(numberRangeMaker(-1000, 1000));
    job.makers.push_back(randomPriceMaker(-1.5, 99.99));
    job.makers.push_back(counterMaker(2147483000, 1));
    job.makers.push_back(fixedTextMaker("fixed 'text'"));
    job.makers.push_back(loremIpsumMaker(words, 7));
    job.makers.push_back(wordPickMaker(words));
    job.makers.push_back(emailMaker(words, words));
    job.makers.push_back(randomGenderNameMaker(words, words));
    job.rowCount = 3000;
    job.format = format;
    job.seed = 20261212;
    return job;
}

class JobShapeTest : public ::testing::TestWithParam<ExportFormat> {};

// With one seed, the job's text is the same for 1, 2 and 7 workers, for blocks that cut the rows
// anywhere; another seed gives another text.
TEST_P(JobShapeTest, OneSeedGivesTheSameTextForAnyNumberOfWorkers) {
    const WordList words = parseWordList("one\n\xC3\x84<&'\\\"\nthree\n");
    ExportJob job = seededJob(GetParam(), words);
    const auto whole = [&job] {
        return job.format == ExportFormat::Sql ? test::wholeSql(job) : test::wholeXml(job);
    };
    for (const std::int32_t blockRows : {1, 7, 1000, 2048}) {
        job.blockRows = blockRows;
        job.workers = 1;
        const std::string one = whole();
        for (const unsigned workers : {2u, 7u}) {
            job.workers = workers;
            ASSERT_EQ(whole(), one) << workers << " workers, blocks of " << blockRows;
        }
        EXPECT_NE(one.find("2147483647"), std::string::npos) << "the counter wraps around";
        job.seed = 20261213;
        EXPECT_NE(whole(), one) << "another seed, blocks of " << blockRows;
        job.seed = 20261212;
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, JobShapeTest,
                         ::testing::Values(ExportFormat::Sql, ExportFormat::Xml));

// The seed of block number block's stream: splitmix64's finaliser over the job's seed plus
// block + 1 times its increment, written out here so that a given seed keeps giving the same bytes.
std::uint64_t expectedBlockSeed(std::uint64_t seed, std::int64_t block) {
    std::uint64_t x = seed + 0x9E3779B97F4A7C15u * static_cast<std::uint64_t>(block + 1);
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9u;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBu;
    return x ^ (x >> 31);
}

TEST(ExportJobs, EveryBlockDrawsFromAStreamOfItsNumberAndTheSeed) {
    ExportJob job;
    job.tableName = "t";
    job.columnNames = {"n"};
    job.makers.push_back(numberRangeMaker(0, 999999));
    job.rowCount = 5;
    job.format = ExportFormat::Xml;
    job.seed = 42;
    job.blockRows = 2;
    job.workers = 2;
    const std::atomic<bool> running{false};
    std::string expected = "<t>";
    std::optional<SystemRandomSource> block;
    for (std::int64_t row = 0; row < job.rowCount; ++row) {
        if (row % job.blockRows == 0)
            block.emplace(expectedBlockSeed(job.seed, row / job.blockRows));
        expected += "<line n=\"";
        job.makers[0]->append(expected, row, {*block, running});
        expected += "\" />";
    }
    EXPECT_EQ(test::wholeXml(job), expected + "</t>");
}

// The seeded job of every kind of value, with "Username (Unique)" columns of a registry of their
// own after its first and after its last column.
ExportJob usernameJob(ExportFormat format, const WordList& words, UsernameRegistry& registry,
                      int usernameColumns) {
    ExportJob job = seededJob(format, words);
    job.makers.insert(job.makers.begin() + 1, usernameMaker(7, registry));
    job.columnNames.insert(job.columnNames.begin() + 1, "user");
    if (usernameColumns > 1) {
        job.makers.push_back(usernameMaker(7, registry));
        job.columnNames.emplace_back("login");
    }
    return job;
}

// The job's whole text, made against a registry that starts empty.
std::string freshText(ExportFormat format, const WordList& words, int usernameColumns,
                      std::uint64_t seed, unsigned workers, std::int32_t blockRows) {
    UsernameRegistry registry;
    ExportJob job = usernameJob(format, words, registry, usernameColumns);
    job.seed = seed;
    job.workers = workers;
    job.blockRows = blockRows;
    return format == ExportFormat::Sql ? test::wholeSql(job) : test::wholeXml(job);
}

struct UsernameShape {
    ExportFormat format;
    int usernameColumns;
};

class UsernameJobTest : public ::testing::TestWithParam<UsernameShape> {};

// Usernames too: with one seed, the text is the same for 1, 2 and 7 workers, for blocks that cut
// the rows anywhere, and for one username column and two; another seed gives another text.
TEST_P(UsernameJobTest, OneSeedGivesTheSameNamesForAnyNumberOfWorkers) {
    const WordList words = parseWordList("one\n\xC3\x84<&'\\\"\nthree\n");
    const auto [format, usernameColumns] = GetParam();
    for (const std::int32_t blockRows : {1, 7, 1024}) {
        const std::string one = freshText(format, words, usernameColumns, 20261212, 1, blockRows);
        for (const unsigned workers : {2u, 7u, 0u}) {
            for (int run = 0; run < 2; ++run)
                ASSERT_EQ(freshText(format, words, usernameColumns, 20261212, workers, blockRows),
                          one)
                    << workers << " workers, blocks of " << blockRows;
        }
        EXPECT_NE(freshText(format, words, usernameColumns, 20261213, 2, blockRows), one)
            << "another seed, blocks of " << blockRows;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, UsernameJobTest,
                         ::testing::Values(UsernameShape{ExportFormat::Sql, 1},
                                           UsernameShape{ExportFormat::Sql, 2},
                                           UsernameShape{ExportFormat::Xml, 2}));

// The values of a build of one column, a line each.
std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    text.remove_prefix(1);
    for (auto end = text.find('\n'); end != std::string_view::npos; end = text.find('\n')) {
        lines.push_back(text.substr(1, end - 2));
        text.remove_prefix(end + 1);
    }
    return lines;
}

// A million names of one export are all distinct, and so are those of a second export against
// the same registry, with the same seed: its first candidates were all handed out by the first.
TEST(UsernameExports, AMillionNamesOfTwoExportsAreAllDistinct) {
    UsernameRegistry registry;
    const ValueMakerPtr names = usernameMaker(7, registry);
    const std::vector<const ValueMaker*> makers{names.get()};
    const Build first = build(makers, 1000000, {0, 1024, 5}, 1 << 20);
    const Build second = build(makers, 100000, {3, 7, 5}, 1 << 20);
    std::unordered_set<std::string_view> distinct;
    for (const Build* export_ : {&first, &second}) {
        for (const std::string_view name : linesOf(export_->text)) {
            ASSERT_TRUE(name.size() >= 2 && name.size() <= 23) << name;
            ASSERT_TRUE(name[0] < 'a' || name[0] > 'z') << name;
            ASSERT_NE(name.find_first_not_of('_'), std::string_view::npos) << name;
            ASSERT_TRUE(distinct.insert(name).second) << name << " came twice";
        }
    }
    EXPECT_EQ(distinct.size(), 1100000u);
    EXPECT_EQ(registry.size(), 1100000u);
}

// Names of two rows of one stream only: an export that wants more of them than there are ends
// with UsernamesExhausted, for any number of workers.
TEST(UsernameExports, NamesThatRunOutEndTheExport) {
    for (const unsigned workers : {1u, 2u, 7u}) {
        UsernameRegistry registry;
        const ValueMakerPtr names = usernameMaker(2, registry);
        const std::vector<const ValueMaker*> makers{names.get()};
        RecordingSink sink;
        const RowFormat format = lineFormat(1);
        bool finished = false;
        RowEngine engine({makers, 100000, format, sink, [&finished] { finished = true; }, 512},
                         {workers, 100, 1});
        EXPECT_THROW(engine.join(), UsernamesExhausted) << workers << " workers";
        EXPECT_FALSE(finished);
    }
}

// Cancel ends a long export of usernames at once, also where workers wait for their turn.
TEST(UsernameExports, CancelEndsAUsernameExportPromptly) {
    UsernameRegistry registry;
    const ValueMakerPtr names = usernameMaker(7, registry);
    const ValueMakerPtr logins = usernameMaker(7, registry);
    const std::vector<const ValueMaker*> makers{names.get(), logins.get()};
    RecordingSink sink;
    const RowFormat format = lineFormat(2);
    for (const std::int32_t blockRows : {1, 1024}) {
        RowEngine engine({makers, 5000000, format, sink, {}, 1 << 16}, {3, blockRows, 1});
        EXPECT_FALSE(engine.waitFor(std::chrono::milliseconds(100)));
        const auto start = std::chrono::steady_clock::now();
        engine.cancel();
        EXPECT_THROW(engine.join(), ExportCancelled);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
        sink.text.clear();
    }
}

// A drawn number, said to be as wide as widest and to need no quoting.
class WideMaker final : public ValueMaker {
public:
    explicit WideMaker(std::size_t widest) : widest_(widest) {}
    void append(std::string& out, std::int64_t, const MakeContext& context) const override {
        out += std::to_string(context.random.uniform(999999));
    }
    std::size_t widestValueBytes() const override { return widest_; }
    bool valuesArePlain(PlainTest) const override { return true; }

private:
    std::size_t widest_;
};

// The text of a build and how many workers made it.
struct Workers {
    std::string text;
    unsigned workers;
};

Workers buildCountingWorkers(const std::vector<const ValueMaker*>& makers, std::int32_t rows,
                             BuildShape shape) {
    RecordingSink sink;
    const RowFormat format = lineFormat(makers.size());
    RowEngine engine({makers, rows, format, sink, {}, 512}, shape);
    const unsigned workers = engine.workers();
    engine.join();
    return {sink.text, workers};
}

// A build that could not start, or that failed at once: nothing reached the sink, nothing
// finished.
void expectNothingDelivered(const RecordingSink& sink, bool finished) {
    EXPECT_EQ(sink.text, "");
    EXPECT_TRUE(sink.estimates.empty());
    EXPECT_FALSE(finished);
}

// Where the system starts only some of the workers, the build runs on those and makes the same
// text; where it starts none, the build ends at once with ThreadsUnavailable.
TEST(RowEngineThreads, FewerWorkersThanWantedMakeTheSameTextAndNoneMakeNothing) {
    const RowNumberMaker number;
    const DrawnMaker drawn;
    const std::vector<const ValueMaker*> makers{&number, &drawn};
    const Build all = build(makers, 3000, {4, 10, 7}, 512);
    for (const unsigned starts : {1u, 3u}) {
        const ScopedThreadStarts limit(starts);
        const Workers some = buildCountingWorkers(makers, 3000, {4, 10, 7});
        EXPECT_EQ(some.text, all.text) << starts << " of 4 workers";
        EXPECT_EQ(some.workers, starts);
    }
    const ScopedThreadStarts none(0);
    RecordingSink sink;
    const RowFormat format = lineFormat(makers.size());
    bool finished = false;
    EXPECT_THROW(
        RowEngine({makers, 3000, format, sink, [&finished] { finished = true; }, 512}, {4, 10, 7}),
        ThreadsUnavailable);
    expectNothingDelivered(sink, finished);
}

constexpr std::size_t mebibyte = std::size_t{1} << 20;

// Fourteen Lorem ipsum columns of a million words, each about 6 MB at the most: every value fits
// in 50 MB on its own, a whole row does not. The build is refused before any byte is made.
TEST(RowEngineMemory, ARowWiderThanTheMemoryIsRefusedBeforeAnyByte) {
    const WordList words = parseWordList("lorem\nipsum\ndolor\n");
    std::vector<ValueMakerPtr> owned;
    std::vector<const ValueMaker*> makers;
    for (int i = 0; i < 14; ++i) {
        owned.push_back(loremIpsumMaker(words, 1000000));
        makers.push_back(owned.back().get());
    }
    const ScopedMemoryBudget budget(50 * mebibyte);
    RecordingSink sink;
    const RowFormat format = lineFormat(makers.size());
    bool finished = false;
    EXPECT_THROW(
        RowEngine({makers, 2, format, sink, [&finished] { finished = true; }, 1 << 16}, {1, 1, 1}),
        std::bad_alloc);
    expectNothingDelivered(sink, finished);
}

struct BudgetCase {
    const char* name;
    std::optional<std::uint64_t> budget; // in bytes
    unsigned workers;
};

class WorkersThatFitTest : public ::testing::TestWithParam<BudgetCase> {};

// Rows of up to 2 MiB on four workers: where the memory holds only some of those rows at once,
// only that many workers make them, and the text stays the same.
TEST_P(WorkersThatFitTest, OnlyAsManyWorkersAsRowsFitMakeTheSameText) {
    const WideMaker wide(2 * mebibyte);
    const Build all = build({&wide}, 2000, {4, 1, 9}, 4096);
    const ScopedMemoryBudget budget(GetParam().budget);
    const Workers fitting = buildCountingWorkers({&wide}, 2000, {4, 1, 9});
    EXPECT_EQ(fitting.text, all.text);
    EXPECT_EQ(fitting.workers, GetParam().workers);
}

INSTANTIATE_TEST_SUITE_P(Budgets, WorkersThatFitTest,
                         ::testing::Values(BudgetCase{"OneRow", 3 * mebibyte, 1},
                                           BudgetCase{"TwoRows", 5 * mebibyte, 2},
                                           BudgetCase{"Unknown", std::nullopt, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RowEngineMemory, NotEvenOneRowInTheMemoryIsRefusedBeforeAnyByte) {
    const WideMaker wide(2 * mebibyte);
    const std::vector<const ValueMaker*> makers{&wide};
    const ScopedMemoryBudget budget(mebibyte);
    RecordingSink sink;
    const RowFormat format = lineFormat(1);
    bool finished = false;
    EXPECT_THROW(
        RowEngine({makers, 10, format, sink, [&finished] { finished = true; }, 64}, {2, 1, 1}),
        std::bad_alloc);
    expectNothingDelivered(sink, finished);
}

} // namespace
} // namespace rowsmith
