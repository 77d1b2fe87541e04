/*
 * Serves every registered type from its descriptor. On "ctor", typeGenerator creates a TypeState
 * with one label and one field per attribute field. On "getContent", it builds a fresh maker from
 * the row's texts, appends the value of row nextRow and advances nextRow. "exported" sets nextRow
 * back to zero, so the next value takes a new snapshot of the fields read once per run.
 * typeMakerFactory builds an export's maker from the fields' current texts.
 */
#include "generators/typeeditor.h"

#include "core/datatype.h"
#include "generators/columnobject.h"

#include <atomic>

#include <QLabel>
#include <QLineEdit>

namespace rowsmith {

namespace {

// The value of the column's next row; the row after it is next.
std::string nextValue(ColumnObject& column) {
    // A single value is never cancelled.
    static const std::atomic<bool> running{false};
    auto& state = column.state<TypeState>();
    // A maker is made for every value, so an edit in a field not read once per run shows from the
    // next value on.
    const ValueMakerPtr maker =
        makeValueMaker(*column.dataType(), state.textsForRow(*column.dataType()));
    std::string value;
    // The maker receives the row number: the third "getContent" after "exported" passes 2 and
    // leaves nextRow at 3.
    maker->append(value, state.nextRow, {column.random(), running});
    ++state.nextRow;
    return value;
}

} // namespace

TypeState::TypeState(const ColumnObject& column, const DataType& type) {
    for (const AttributeField& field : type.fields) {
        labels.push_back(widgets.addLabel(column, field.labelAt, field.label));
        fields.push_back(widgets.addField(column, field.fieldAt, field.alignment, labels.back()));
    }
}

// Suppose a field marked readAtFirstValue holds "3" at row 0 and is later edited to "5": it still
// yields "3" until "exported" resets nextRow, while an unmarked field yields "5" from the next
// value on. Index i pairs the texts with type.fields, which holds because the constructor made one
// field per descriptor entry, in order.
std::vector<std::string> TypeState::textsForRow(const DataType& type) {
    std::vector<std::string> texts = fieldTexts();
    if (nextRow == 0)
        textsAtFirstValue = texts;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (type.fields[i].readAtFirstValue)
            texts[i] = textsAtFirstValue[i];
    }
    return texts;
}

std::vector<std::string> TypeState::fieldTexts() const {
    std::vector<std::string> texts;
    texts.reserve(fields.size());
    for (const QLineEdit* field : fields)
        texts.push_back(field->text().toStdString());
    return texts;
}

std::string typeGenerator(ColumnObject& column, std::string_view message) {
    if (message == message::getContent)
        return nextValue(column);
    // A text that matches none of these branches gets the empty answer, like the known messages
    // other than "getContent".
    if (message == message::ctor)
        column.setState(std::make_unique<TypeState>(column, *column.dataType()));
    else if (message == message::exported)
        column.state<TypeState>().nextRow = 0;
    else if (message == message::move)
        column.state<TypeState>().widgets.moveTo(column);
    else if (message == message::release)
        column.setState(nullptr);
    return {};
}

ValueMakerPtr typeMakerFactory(ColumnObject& column) {
    // Uses fieldTexts, not textsForRow, so an export takes every field as it stands and leaves
    // nextRow and the snapshot alone.
    return makeValueMaker(*column.dataType(), column.state<TypeState>().fieldTexts());
}

} // namespace rowsmith
