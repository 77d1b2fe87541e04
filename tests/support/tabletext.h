#pragma once

#include "columns/columntable.h"
#include "tests/support/wholetext.h"

#include <string>

namespace rowsmith::test {

// The whole text of an export of the table as it stands, without the export command: its columns
// make their value makers, and hear no "exported".
inline std::string wholeSql(const ColumnTable& table) {
    return wholeSql(table.exportJob(ExportFormat::Sql));
}
inline std::string wholeXml(const ColumnTable& table) {
    return wholeXml(table.exportJob(ExportFormat::Xml));
}

} // namespace rowsmith::test
