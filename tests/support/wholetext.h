#pragma once

#include "engine/exportjob.h"

#include <functional>
#include <string>

namespace rowsmith {
class ExportProgress;
class RowSink;
} // namespace rowsmith

namespace rowsmith::test {

// The whole text that write puts into its sink, held in one string.
std::string heldText(const std::function<void(RowSink&)>& write);

// The whole text of buildSql and buildXml, held in one string.
std::string wholeSql(const ExportJob& job, ExportProgress* progress = nullptr);
std::string wholeXml(const ExportJob& job, ExportProgress* progress = nullptr);

} // namespace rowsmith::test
