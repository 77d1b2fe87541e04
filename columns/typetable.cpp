#include "columns/typetable.h"

#include "generators/countergenerators.h"
#include "generators/loremipsum.h"
#include "generators/rangegenerators.h"
#include "generators/usernamegenerator.h"
#include "generators/wordlistgenerators.h"

#include <array>

namespace rowsmith {

namespace {

constexpr std::array standardTable{
    TypeEntry{"Number range", numberRangeGenerator},
    TypeEntry{"Lorem ipsum", loremIpsumGenerator},
    TypeEntry{"City", cityGenerator},
    TypeEntry{"Country", countryGenerator},
    TypeEntry{"Hobbies", hobbiesGenerator},
    TypeEntry{"Free definable", freeDefinableGenerator},
    TypeEntry{"Incremental", incrementalGenerator},
    TypeEntry{"Decremental", decrementalGenerator},
    TypeEntry{"Random price", randomPriceGenerator},
    TypeEntry{"Masculin name", masculineNameGenerator},
    TypeEntry{"Feminin name", feminineNameGenerator},
    TypeEntry{"Prename", feminineNameGenerator},
    TypeEntry{"Username (Unique)", usernameGenerator},
    TypeEntry{"eMail", emailGenerator},
    TypeEntry{"Name (Random gender)", randomGenderNameGenerator},
};
static_assert(standardTable.size() == type::randomGenderName + 1,
              "every standard type has its index in type::Index");

} // namespace

TypeTable standardTypes() {
    return standardTable;
}

} // namespace rowsmith
