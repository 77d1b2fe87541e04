#pragma once

#include "generators/generator.h"

#include <memory>
#include <string>

class QWidget;

namespace rowsmith {

class RandomSource;

// Binds one column row to the generator of its type and passes the generator its messages.
// Generators use only the state slot, the origin, the row number and the container in which they
// create widgets.
class ColumnObject final {
public:
    // Starts with no type and an empty slot, then switches to typeIndex (sending "ctor").
    ColumnObject(TypeTable types, QWidget* container, int x, int y, int typeIndex,
                 int rowNumber = 1);
    ~ColumnObject();
    ColumnObject(const ColumnObject&) = delete;
    ColumnObject& operator=(const ColumnObject&) = delete;

    // 0 when typeIndex is the current type and nothing was done; 1 after "release" to the old
    // generator and "ctor" to the new one.
    int changeType(int typeIndex);
    std::string getContent() { return generator_(*this, message::getContent); }
    std::string exported() { return generator_(*this, message::exported); }
    // The maker of the values of an export that starts now.
    ValueMakerPtr valueMaker() { return makeValues_(*this); }
    // Stores the new origin, then sends "move".
    int move(int x, int y);
    // Sends "release"; the owner destroys the object afterwards.
    int release();

    int typeIndex() const { return typeIndex_; }
    // The descriptor of the current type, or null for a type of its own.
    const DataType* dataType() const { return dataType_; }
    int originX() const { return x_; }
    int originY() const { return y_; }
    // The number of the row, counted from 1, that screen readers name the generator's fields
    // after. A new number reaches the fields with the next "move".
    int rowNumber() const { return rowNumber_; }
    void setRowNumber(int rowNumber) { rowNumber_ = rowNumber; }
    QWidget* container() const { return container_; }

    // The generator state slot: filled on "ctor", freed on "release".
    void setState(std::unique_ptr<GeneratorState> state) { state_ = std::move(state); }
    template <class State> State& state() const { return static_cast<State&>(*state_); }

    // The source "getContent" draws from: the column's own, seeded from a time-varying seed when
    // first asked for, unless one was set.
    RandomSource& random();
    // Draws from source from now on; it must outlive its use.
    void setRandomSource(RandomSource& source) { random_ = &source; }

private:
    TypeTable types_;
    QWidget* container_;
    int typeIndex_ = -1;
    Generator generator_ = nullptr;
    MakerFactory makeValues_ = nullptr;
    const DataType* dataType_ = nullptr;
    std::unique_ptr<GeneratorState> state_;
    std::unique_ptr<RandomSource> ownRandom_;
    RandomSource* random_ = nullptr;
    int x_;
    int y_;
    int rowNumber_;
};

} // namespace rowsmith
