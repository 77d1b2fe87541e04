#include "tests/support/wholetext.h"

#include "engine/rowsink.h"
#include "engine/writers.h"

namespace rowsmith::test {

std::string heldText(const std::function<void(RowSink&)>& write) {
    std::string text;
    HeldTextSink<std::string> sink(text);
    write(sink);
    return text;
}

std::string wholeSql(const ExportJob& job, ExportProgress* progress) {
    return heldText([&](RowSink& sink) { buildSql(job, sink, progress); });
}

std::string wholeXml(const ExportJob& job, ExportProgress* progress) {
    return heldText([&](RowSink& sink) { buildXml(job, sink, progress); });
}

} // namespace rowsmith::test
