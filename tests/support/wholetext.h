#pragma once

#include "engine/exportjob.h"

#include <string>

namespace rowsmith {
class ExportProgress;
class RowSink;
} // namespace rowsmith

namespace rowsmith::test {

// The whole text of buildSql and buildXml, held in one string.
std::string wholeSql(const ExportJob& job, ExportProgress* progress = nullptr);
std::string wholeXml(const ExportJob& job, ExportProgress* progress = nullptr);

} // namespace rowsmith::test
