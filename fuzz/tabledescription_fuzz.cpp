// Fuzz target "tabledescription": the reader of table descriptions never crashes, refuses a
// document with one line that names its place, and accepts only what it can save back: a
// description it reads formats to a document that reads back to an equal description, and that
// formats again to the same bytes. The input is the document's bytes.
#include "core/datatype.h"
#include "core/tabledescription.h"
#include "fuzz/fuzzcheck.h"

#include <cstdint>

namespace {

using rowsmith::fuzz::propertyFailed;
using rowsmith::fuzz::quoted;

constexpr std::string_view target = "tabledescription";

void checkShape(const rowsmith::TableDescription& description, const std::string& document) {
    if (description.columns.size() > static_cast<std::size_t>(rowsmith::maxColumns))
        propertyFailed(target, "more than the most columns read from " + quoted(document));
    for (const rowsmith::ColumnDescription& column : description.columns) {
        if (column.type == nullptr || column.fieldTexts.size() != column.type->fields.size())
            propertyFailed(target, "a column without a type or with the wrong number of texts "
                                   "read from " +
                                       quoted(document));
    }
}

void checkSavedBack(const rowsmith::TableDescription& description, const std::string& document) {
    const std::string saved = rowsmith::formatTableDescription(description);
    rowsmith::TableDescription reread;
    try {
        reread = rowsmith::parseTableDescription(saved, "saved.json");
    } catch (const rowsmith::DescriptionError& error) {
        propertyFailed(target, "the saved document " + quoted(saved) + " is refused: " +
                                   error.message + "; read from " + quoted(document));
    }
    if (!(reread == description))
        propertyFailed(target, "the saved document " + quoted(saved) +
                                   " reads back to another description; read from " +
                                   quoted(document));
    if (rowsmith::formatTableDescription(reread) != saved)
        propertyFailed(target, "saving " + quoted(saved) + " again gives other bytes");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string document(reinterpret_cast<const char*>(data), size);
    rowsmith::TableDescription description;
    try {
        description = rowsmith::parseTableDescription(document, "fuzz.json");
    } catch (const rowsmith::DescriptionError& error) {
        if (!error.message.starts_with("fuzz.json:") ||
            error.message.find('\n') != std::string::npos)
            propertyFailed(target, "the message " + quoted(error.message) +
                                       " is not one line naming its place, for " +
                                       quoted(document));
        return 0;
    }
    checkShape(description, document);
    checkSavedBack(description, document);
    return 0;
}
