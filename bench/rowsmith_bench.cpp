// Benchmarks of Rowsmith, on the offscreen platform with the real window and export path.
//
//   rowsmith_bench MIX KIND ROWS TARGET [WORDLIST_FOLDER]
//       sets the window up as a column mix, runs the export command (build, then file write or
//       clipboard) for ROWS rows; prints rows per second, MB per second, peak resident memory, the
//       GUI thread's share of the CPU time and the longest gap between two runs of its event loop.
//       MIX: mixA | alltypes (a column of every type) | one; KIND: sql | xml; TARGET: a file path,
//       "clipboard", or a device such as /dev/null, which measures the build alone
//   rowsmith_bench window
//       seconds to build and show the window, to add 254 rows one by one, to flush them
//   rowsmith_bench wordlist LINES
//       seconds to read a word-list file of LINES lines (about 20 bytes each), and per lookup
//   rowsmith_bench usernames [NAMES]
//       nanoseconds per "Username (Unique)" value over the first 1,000 and 1,000,000 values; then,
//       at 1,000,000 names and every 5,000,000 up to NAMES, the cost and candidates per name over
//       the names since the line before, the registry's bytes per name and its false-"seen" rate
//   rowsmith_bench settled [NAMES]
//       an export's usernames as one worker settles them, in blocks of 1,024 rows, with room
//       reserved for NAMES (20,000,000 unless given): nanoseconds per name to prepare a block's
//       first candidates and to settle the block (the part one thread at a time does), at every
//       5,000,000 names and at the end

#include "app/application.h"
#include "app/exportcommand.h"
#include "app/exportprogressdialog.h"
#include "app/mainwindow.h"
#include "core/datatypes.h"
#include "core/dialogs.h"
#include "core/random.h"
#include "core/usernames.h"
#include "core/wordlists.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTimer>

namespace {

using namespace rowsmith;

struct ColumnSpec {
    std::string name;
    std::string type;
    std::vector<std::string> attributes; // typed into the row's fields from left to right
};

// The texts typed into the fields of a label, taken in turn by the types that show it in the
// registry's order; the last is taken again when they run out, and a field of another label stays
// empty.
const std::map<std::string, std::vector<std::string>> textsByLabel = {
    {"From:", {"-1000", "9.99"}},       {"To:", {"1000", "19.99"}},
    {"Start from:", {"1", "1000000"}},  {"Maximum of words:", {"5"}},
    {"Content:", {"O'Brien & <Sons>"}},
};

// The letters and digits of a type's name, in lower case: the name of its column.
std::string columnNameOf(const DataType& type) {
    std::string name;
    for (const char c : std::string_view(type.name))
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// One column of every registered type, in the registry's order.
std::vector<ColumnSpec> allTypesMix() {
    std::map<std::string, std::size_t> turns;
    std::vector<ColumnSpec> mix;
    for (const DataType* type : dataTypes()) {
        ColumnSpec column{columnNameOf(*type), type->name, {}};
        for (const AttributeField& field : type->fields) {
            const auto texts = textsByLabel.find(field.label);
            if (texts == textsByLabel.end()) {
                column.attributes.emplace_back();
                continue;
            }
            const std::size_t turn = std::min(turns[field.label]++, texts->second.size() - 1);
            column.attributes.push_back(texts->second[turn]);
        }
        mix.push_back(std::move(column));
    }
    return mix;
}

const std::map<std::string, std::vector<ColumnSpec>> mixes = {
    {"mixA",
     {{"id", "Incremental", {"1"}},
      {"price", "Random price", {"9.99", "19.99"}},
      {"city", "City", {}},
      {"email", "eMail", {}},
      {"user", "Username (Unique)", {}},
      {"words", "Lorem ipsum", {"5"}},
      {"n", "Number range", {"-1000", "1000"}}}},
    {"alltypes", allTypesMix()},
    {"one", {{"n", "Number range", {"-1000", "1000"}}}},
};

// Answers the save dialog with a fixed choice; any message box is a failure of the run.
class BenchDialogs final : public Dialogs {
public:
    explicit BenchDialogs(SaveChoice choice) : choice_(std::move(choice)) {}
    void message(MessageIcon, const std::string&, const std::string& text) override {
        std::fprintf(stderr, "unexpected message: %s\n", text.c_str());
        std::exit(1);
    }
    SaveChoice saveFile(const SaveRequest&) override { return choice_; }
    bool ask(const std::string&, const std::string&) override { return true; }
    // The program's own progress window, so that its cost is measured too.
    std::unique_ptr<ExportProgress> exportProgress(const std::string& text) override {
        return std::make_unique<ExportProgressDialog>(QString::fromStdString(text));
    }

private:
    SaveChoice choice_;
};

// The row's attribute fields, left to right.
std::vector<QLineEdit*> attributeFields(ColumnTable& table, const ColumnRow& row) {
    std::vector<QLineEdit*> fields;
    for (auto* field : table.scrollingArea()->widget()->findChildren<QLineEdit*>()) {
        if (field->y() == row.nameField->y() && field->x() >= attributeLeft)
            fields.push_back(field);
    }
    std::sort(fields.begin(), fields.end(),
              [](const QLineEdit* a, const QLineEdit* b) { return a->x() < b->x(); });
    return fields;
}

void setUpMix(ColumnTable& table, const std::vector<ColumnSpec>& mix, long rows) {
    table.flushColumns();
    for (std::size_t i = 1; i < mix.size(); ++i)
        table.addColumn();
    for (std::size_t i = 0; i < mix.size(); ++i) {
        const ColumnRow& row = *table.rows()[i];
        row.nameField->setText(QString::fromStdString(mix[i].name));
        row.typeList->setCurrentText(QString::fromStdString(mix[i].type));
        const auto fields = attributeFields(table, row);
        for (std::size_t f = 0; f < mix[i].attributes.size() && f < fields.size(); ++f)
            fields[f]->setText(QString::fromStdString(mix[i].attributes[f]));
    }
    table.quantityField()->setText(QString::number(rows));
    table.tableNameField()->setText(QStringLiteral("mytable"));
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// From the kernel's start time of this process (in clock ticks, 10 ms here) to now.
double secondsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 22; ++i)
        fields >> field; // field 22: the start time
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9 -
           std::stod(field) / ticks;
}

// CPU time in clock ticks (user and system) from a /proc stat file: of the whole process, its
// ended threads included, or of one thread.
long cpuTicks(const std::string& statFile) {
    std::ifstream stat(statFile);
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long ticks = 0;
    for (int i = 3; i <= 15; ++i) {
        fields >> field;
        if (i >= 14) // fields 14 and 15: user and system time
            ticks += std::stol(field);
    }
    return ticks;
}

// The GUI thread's share of the process's CPU time over a stretch, and the longest time its event
// loop went without running a timer that asks to run every millisecond.
class GuiThreadWatch final {
public:
    GuiThreadWatch() {
        QObject::connect(&tick_, &QTimer::timeout,
                         [this] { longestGap_ = std::max(longestGap_, sinceTick_.restart()); });
        tick_.start(1);
        sinceTick_.start();
    }
    double guiShare() const {
        const long process = cpuTicks("/proc/self/stat") - processStart_;
        return process <= 0 ? 0.0
                            : static_cast<double>(cpuTicks(guiStat()) - guiStart_) /
                                  static_cast<double>(process);
    }
    qint64 longestGapMs() const { return longestGap_; }

private:
    static std::string guiStat() { return "/proc/self/task/" + std::to_string(getpid()) + "/stat"; }

    long processStart_ = cpuTicks("/proc/self/stat");
    long guiStart_ = cpuTicks(guiStat());
    QTimer tick_;
    QElapsedTimer sinceTick_;
    qint64 longestGap_ = 0;
};

long peakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The size of what the export delivered: the clipboard's UTF-8 bytes (shared, not copied), a
// file's size, or 0 for a device such as /dev/null.
double exportedBytes(const std::string& target) {
    if (target == "clipboard")
        return static_cast<double>(
            QApplication::clipboard()->mimeData()->data("text/plain;charset=utf-8").size());
    if (!std::filesystem::is_regular_file(target))
        return 0;
    return static_cast<double>(std::filesystem::file_size(target));
}

// The name the save dialog answers with. The export adds ".sql" or ".xml" to a name without
// one, so a device is reached through a link of that name to it, which the export follows.
std::string savedName(const std::string& target, const std::string& kind,
                      const QTemporaryDir& links) {
    if (!std::filesystem::is_character_file(target))
        return target;
    const std::string link =
        (links.path() + "/target." + QString::fromStdString(kind)).toStdString();
    std::filesystem::create_symlink(target, link);
    return link;
}

// The export runs on after the command returns; the event loop runs as in the program, and
// this looks every millisecond whether the export has ended.
void runEventLoopUntilExportEnds() {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&loop] {
        if (!exportRunning())
            loop.quit();
    });
    poll.start(1);
    if (exportRunning())
        loop.exec();
}

int runExport(int argc, char** argv) {
    const std::string kind = argv[2];
    const long rows = std::atol(argv[3]);
    const std::string target = argv[4];
    setWordListFolder(argc > 5 ? argv[5] : ROWSMITH_PROGRAM_DIR);

    MainWindow window;
    setUpMix(window.columnTable(), mixes.at(argv[1]), rows);
    const bool toClipboard = target == "clipboard";
    const QTemporaryDir links;
    BenchDialogs answers(toClipboard ? SaveChoice{"", 1}
                                     : SaveChoice{savedName(target, kind, links), 0});
    ScopedDialogs installed(answers);

    const auto start = std::chrono::steady_clock::now();
    const GuiThreadWatch watch;
    exportCommand(kind == "xml" ? exportXml : exportSql, window.columnTable());
    runEventLoopUntilExportEnds();
    const double seconds = secondsSince(start);

    const double bytes = exportedBytes(target);
    std::printf("rows %ld bytes %.0f seconds %.3f rows/s %.0f MB/s %.1f peak_rss_mib %.1f "
                "gui_thread_share %.3f event_loop_longest_gap_ms %lld\n",
                rows, bytes, seconds, rows / seconds, bytes / 1e6 / seconds,
                peakResidentKiB() / 1024.0, watch.guiShare(),
                static_cast<long long>(watch.longestGapMs()));
    return 0;
}

int runWindow() {
    MainWindow window;
    window.show();
    QCoreApplication::processEvents();
    const double shown = secondsSinceProcessStart();
    auto start = std::chrono::steady_clock::now();
    start = std::chrono::steady_clock::now();
    while (window.columnTable().addColumn() == 1 && window.columnTable().rows().size() < 255)
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    const double added = secondsSince(start);
    start = std::chrono::steady_clock::now();
    window.columnTable().flushColumns();
    QCoreApplication::processEvents();
    const double flushed = secondsSince(start);
    std::printf(
        "window_shown_since_process_start_s %.2f add_254_rows_s %.3f flush_255_rows_s %.3f\n",
        shown, added, flushed);
    return 0;
}

int runWordList(long lines) {
    QTemporaryDir folder;
    {
        std::FILE* file = std::fopen((folder.path() + "/big.txt").toUtf8().constData(), "wb");
        for (long i = 0; i < lines; ++i)
            std::fprintf(file, "word%014ld\r\n", i);
        std::fclose(file);
    }
    setWordListFolder(folder.path().toStdString());
    auto start = std::chrono::steady_clock::now();
    const int count = getWordList("big", "big.txt").count();
    const double read = secondsSince(start);
    constexpr int lookups = 1000000;
    start = std::chrono::steady_clock::now();
    long found = 0;
    for (int i = 0; i < lookups; ++i)
        found += getWordList("big", "big.txt").count();
    const double perLookup = secondsSince(start) / lookups;
    std::printf("words %d bytes %ld read_s %.3f lookup_ns %.1f found %ld\n", count, lines * 20,
                read, perLookup * 1e9, found);
    return 0;
}

// Counts the candidates that makeUsername draws: each begins with its syllable count, the one
// draw with a maximum of 5.
class CandidateCounter final : public RandomSource {
public:
    explicit CandidateCounter(std::uint64_t seed) : RandomSource(seed, Draws::ThroughDraw) {}
    std::uint64_t draw(std::uint64_t max) override {
        candidates += max == 5 ? 1 : 0;
        return RandomSource::draw(max);
    }
    std::uint64_t candidates = 0;
};

// How often the registry takes a name that was never registered for seen: probes with names that
// no draw makes (they hold digits).
double falselySeen(const UsernameRegistry& registry) {
    constexpr int probes = 200000;
    int seen = 0;
    for (int i = 0; i < probes; ++i)
        seen += registry.mayContain("probe" + std::to_string(i)) ? 1 : 0;
    return static_cast<double>(seen) / probes;
}

int runUsernames(long most) {
    clearUsernameRegistry();
    UsernameRegistry& registry = usernameRegistry();
    CandidateCounter counter(1); // a fixed seed: the same names in every run
    std::string lastUsername;
    long made = 0;
    const auto runUpTo = [&](long names, bool report) {
        const std::uint64_t candidatesBefore = counter.candidates;
        const long before = made;
        const auto start = std::chrono::steady_clock::now();
        for (; made < names; ++made)
            lastUsername = makeUsername(7, counter);
        const double perName = secondsSince(start) * 1e9 / static_cast<double>(made - before);
        const double candidates = static_cast<double>(counter.candidates - candidatesBefore) /
                                  static_cast<double>(made - before);
        if (report) {
            std::printf("names %ld ns_per_name %.1f candidates_per_name %.3f bytes_per_name %.2f "
                        "falsely_seen %.4f\n",
                        made, perName, candidates,
                        static_cast<double>(registry.bytes()) / static_cast<double>(made),
                        falselySeen(registry));
        }
        return perName;
    };
    const double first = runUpTo(1000, false);
    const double million = runUpTo(1000000, true);
    std::printf("username_ns_first_1000 %.1f username_ns_next_1000000 %.1f last %s\n", first,
                million, lastUsername.c_str());
    for (long names = 5000000; names <= most; names += 5000000)
        runUpTo(names, true);
    return 0;
}

int runSettled(long names) {
    clearUsernameRegistry();
    UsernameRegistry& registry = usernameRegistry();
    registry.reserve(static_cast<std::uint64_t>(names));
    SettledUsernames settled(7, registry, 1, 4);
    const std::atomic<bool> running{false};
    constexpr long block = 1024;
    double prepare = 0;
    double settle = 0;
    long reported = 0;
    for (long first = 0; first < names; first += block) {
        const long end = std::min(first + block, names);
        auto start = std::chrono::steady_clock::now();
        settled.prepare(first, end);
        prepare += secondsSince(start);
        start = std::chrono::steady_clock::now();
        settled.settle(running);
        settle += secondsSince(start);
        if (end - reported >= 5000000 || end == names) {
            const auto since = static_cast<double>(end - reported);
            std::printf("names %ld prepare_ns_per_name %.1f settle_ns_per_name %.1f "
                        "bytes_per_name %.2f\n",
                        end, prepare * 1e9 / since, settle * 1e9 / since,
                        static_cast<double>(registry.bytes()) / static_cast<double>(end));
            prepare = settle = 0;
            reported = end;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    configureApplication(app);
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "window")
        return runWindow();
    if (mode == "wordlist" && argc > 2)
        return runWordList(std::atol(argv[2]));
    if (mode == "usernames")
        return runUsernames(argc > 2 ? std::atol(argv[2]) : 0);
    if (mode == "settled")
        return runSettled(argc > 2 ? std::atol(argv[2]) : 20000000);
    if (argc >= 5 && mixes.contains(mode))
        return runExport(argc, argv);
    std::fprintf(stderr,
                 "usage: %s mixA|alltypes|one sql|xml ROWS FILE|clipboard [LISTS]\n"
                 "       %s window | wordlist LINES | usernames [NAMES] | settled [NAMES]\n",
                 argv[0], argv[0]);
    return 2;
}
