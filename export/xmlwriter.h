#pragma once

// The XML document of an export: one line, a root element named after the table holding one
// "line" element per generated row, built with the element text of core/xmltext.h.

#include <string>

namespace rowsmith {

class ColumnTable;
class ExportProgress;

std::string buildXml(const ColumnTable& table, ExportProgress* progress = nullptr);

} // namespace rowsmith
