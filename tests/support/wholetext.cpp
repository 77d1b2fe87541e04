#include "tests/support/wholetext.h"

#include "engine/rowsink.h"
#include "engine/writers.h"

#include <functional>

namespace rowsmith::test {

namespace {

// The whole text that write puts into its sink, held in one string.
std::string heldText(const std::function<void(RowSink&)>& write) {
    std::string text;
    HeldTextSink<std::string> sink(text);
    write(sink);
    return text;
}

} // namespace

std::string wholeSql(const ExportJob& job, ExportProgress* progress) {
    return heldText([&](RowSink& sink) { buildSql(job, sink, progress); });
}

std::string wholeXml(const ExportJob& job, ExportProgress* progress) {
    return heldText([&](RowSink& sink) { buildXml(job, sink, progress); });
}

} // namespace rowsmith::test
