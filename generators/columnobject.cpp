/*
 * Passes one column row's lifecycle to the generator function its type-table entry names.
 * changeType sends "release" to the old generator, then "ctor" to the new one; move stores the
 * origin before sending "move".
 */
#include "generators/columnobject.h"

#include "core/random.h"

namespace rowsmith {

ColumnObject::ColumnObject(TypeTable types, QWidget* container, int x, int y, int typeIndex,
                           int rowNumber)
    : types_(types), container_(container), x_(x), y_(y), rowNumber_(rowNumber) {
    // typeIndex_ starts at -1, so this switch always runs and sends no "release".
    changeType(typeIndex);
}

ColumnObject::~ColumnObject() = default;

int ColumnObject::changeType(int typeIndex) {
    if (typeIndex == typeIndex_)
        return 0;
    if (generator_)
        generator_(*this, message::release);
    // typeIndex is not range-checked and must index types_.
    const TypeEntry& entry = types_[static_cast<std::size_t>(typeIndex)];
    generator_ = entry.generator;
    makeValues_ = entry.makeValues;
    dataType_ = entry.type;
    generator_(*this, message::ctor);
    typeIndex_ = typeIndex;
    return 1;
}

int ColumnObject::move(int x, int y) {
    x_ = x;
    y_ = y;
    generator_(*this, message::move);
    return 0;
}

RandomSource& ColumnObject::random() {
    // Without a source from setRandomSource, one is created on first use and owned here.
    if (!random_) {
        ownRandom_ = std::make_unique<SystemRandomSource>();
        random_ = ownRandom_.get();
    }
    return *random_;
}

int ColumnObject::release() {
    generator_(*this, message::release);
    return 0;
}

} // namespace rowsmith
