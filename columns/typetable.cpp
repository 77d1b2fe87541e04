/*
 * Builds the type table once, on first call, from the registry; every type gets the type editor's
 * generator and maker factory.
 */
#include "columns/typetable.h"

#include "generators/typeeditor.h"

#include <vector>

namespace rowsmith {

TypeTable standardTypes() {
    static const std::vector<TypeEntry> table = [] {
        std::vector<TypeEntry> entries;
        for (const DataType* type : dataTypes())
            entries.push_back({type->name, typeGenerator, typeMakerFactory, type});
        return entries;
    }();
    return table;
}

} // namespace rowsmith
