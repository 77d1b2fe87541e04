#pragma once

// The XML document of an export: one line, a root element named after the table holding one
// "line" element per generated row, built with the element text of core/xmltext.h.

#include "export/rowbuilder.h"

#include <string>

namespace rowsmith {

class ColumnTable;
class ExportProgress;
class RowSink;

// The document into sink, in chunks of chunkSize bytes while it is built.
void writeXml(const ColumnTable& table, RowSink& sink, ExportProgress* progress = nullptr,
              std::size_t chunkSize = defaultChunkSize);
// The whole document as one text.
std::string buildXml(const ColumnTable& table, ExportProgress* progress = nullptr);

} // namespace rowsmith
