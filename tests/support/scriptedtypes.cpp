/*
 * Supplies a fake column type for tests. The "Scripted" generator logs every message it receives
 * and answers getContent from a ScriptedColumn state. Its value maker replays the same values by
 * row number. scriptedTypes() puts this type into slot numberRange of a copy of the standard type
 * table. scriptColumns reaches each row's ScriptedColumn state, which exists only after the column
 * has received ctor.
 */
#include "tests/support/scriptedtypes.h"

#include "columns/typetable.h"
#include "core/usernames.h"

#include <algorithm>
#include <new>
#include <utility>

#include <QLineEdit>

namespace rowsmith::test {

namespace {

// Maps the scripted failure to the exception it stands for: UsernamesExhausted for
// usernamesExhausted, std::bad_alloc otherwise.
[[noreturn]] void fail(ScriptedFailure failure) {
    if (failure == ScriptedFailure::usernamesExhausted)
        throw UsernamesExhausted();
    throw std::bad_alloc();
}

std::string scriptedGenerator(ColumnObject& column, std::string_view message) {
    protocolLog().push_back({&column, std::string(message)});
    if (message == message::ctor) {
        column.setState(std::make_unique<ScriptedColumn>());
    } else if (message == message::release) {
        column.setState(nullptr);
    } else if (message == message::getContent) {
        auto& state = column.state<ScriptedColumn>();
        // handedOut counts over the column's whole life. With values {"a","b"} and failAt 3,
        // successive calls give a, b, a and then throw.
        const std::size_t number = state.handedOut++;
        if (number == state.failAt)
            fail(state.failure);
        return state.values[number % state.values.size()];
    }
    return {};
}

class ScriptedMaker final : public ValueMaker {
public:
    ScriptedMaker(std::vector<std::string> values, std::size_t failAt, ScriptedFailure failure)
        : values_(std::move(values)), failAt_(failAt), failure_(failure) {}
    void append(std::string& out, std::int64_t row, const MakeContext&) const override {
        // The maker works from the row number rather than a counter, so it keeps no state. With
        // two values, row 5 gives values[1].
        const auto number = static_cast<std::size_t>(row);
        if (number == failAt_)
            fail(failure_);
        out += values_[number % values_.size()];
    }
    std::size_t widestValueBytes() const override {
        return std::ranges::max(values_, {}, &std::string::size).size();
    }

private:
    const std::vector<std::string> values_;
    const std::size_t failAt_;
    const ScriptedFailure failure_;
};

ValueMakerPtr scriptedMakerFactory(ColumnObject& column) {
    protocolLog().push_back({&column, "valueMaker"});
    const auto& state = column.state<ScriptedColumn>();
    return std::make_unique<const ScriptedMaker>(state.values, state.failAt, state.failure);
}

} // namespace

std::vector<ProtocolEntry>& protocolLog() {
    static std::vector<ProtocolEntry> log;
    return log;
}

TypeTable scriptedTypes() {
    // Built once; every call returns a TypeTable over the same static vector.
    static const std::vector<TypeEntry> table = [] {
        std::vector<TypeEntry> types(standardTypes().begin(), standardTypes().end());
        types[type::numberRange] = {"Scripted", scriptedGenerator, scriptedMakerFactory};
        return types;
    }();
    return table;
}

ScriptedColumn& scripted(const ColumnRow& row) {
    return row.column->state<ScriptedColumn>();
}

void addNamedColumns(ColumnTable& table, const std::vector<std::string>& names) {
    for (const auto& name : names) {
        table.addColumn();
        table.rows().back()->nameField->setText(QString::fromStdString(name));
    }
}

void scriptColumns(const ColumnTable& table, const std::vector<std::vector<std::string>>& values) {
    for (std::size_t i = 0; i < values.size(); ++i)
        scripted(*table.rows().at(i)).values = values[i];
}

} // namespace rowsmith::test
