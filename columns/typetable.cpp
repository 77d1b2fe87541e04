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
    TypeEntry{"Number range", numberRangeGenerator, numberRangeMakerFactory},
    TypeEntry{"Lorem ipsum", loremIpsumGenerator, loremIpsumMakerFactory},
    TypeEntry{"City", cityGenerator, cityMakerFactory},
    TypeEntry{"Country", countryGenerator, countryMakerFactory},
    TypeEntry{"Hobbies", hobbiesGenerator, hobbiesMakerFactory},
    TypeEntry{"Free definable", freeDefinableGenerator, freeDefinableMakerFactory},
    TypeEntry{"Incremental", incrementalGenerator, incrementalMakerFactory},
    TypeEntry{"Decremental", decrementalGenerator, decrementalMakerFactory},
    TypeEntry{"Random price", randomPriceGenerator, randomPriceMakerFactory},
    TypeEntry{"Masculin name", masculineNameGenerator, masculineNameMakerFactory},
    TypeEntry{"Feminin name", feminineNameGenerator, feminineNameMakerFactory},
    TypeEntry{"Prename", feminineNameGenerator, feminineNameMakerFactory},
    TypeEntry{"Username (Unique)", usernameGenerator, usernameMakerFactory},
    TypeEntry{"eMail", emailGenerator, emailMakerFactory},
    TypeEntry{"Name (Random gender)", randomGenderNameGenerator, randomGenderNameMakerFactory},
};
static_assert(standardTable.size() == type::randomGenderName + 1,
              "every standard type has its index in type::Index");

} // namespace

TypeTable standardTypes() {
    return standardTable;
}

} // namespace rowsmith
