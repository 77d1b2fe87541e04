#pragma once

#include "core/datatypes.h"
#include "core/tabledescription.h"

#include <span>
#include <string>
#include <vector>

namespace rowsmith::test {

struct DescribedColumn {
    type::Index type;
    const char* name;
    std::vector<std::string> texts;
};

// One column of every type, in the type list's order, with texts that a careless reader or writer
// would change: quotes, backslashes, markup, Unicode, leading blanks, numbers followed by letters.
inline const DescribedColumn everyType[] = {
    {type::numberRange, "id", {"  -5", "12abc"}},
    {type::loremIpsum, "bio \"quoted\"", {"3 words"}},
    {type::city, "it's", {}},
    {type::country, "back\\slash", {}},
    {type::hobbies, "<&>", {}},
    {type::freeDefinable, "  leading", {"O'Brien \"\\\" <b>&amp;</b>"}},
    {type::incremental, "Z\u00e4hler \u2713", {"$ff"}},
    {type::decremental, "\u65e5\u672c\u8a9e", {"%101"}},
    {type::randomPrice, "price \u20ac", {"1.5", "a\\b"}},
    {type::masculineName, "", {}},
    {type::feminineName, "tab\tname", {}},
    {type::prename, "emoji \U0001F600", {}},
    {type::username, "user", {}},
    {type::email, "e-mail", {}},
    {type::randomGenderName, "Column 1", {}},
};

// A table "people \"<&>\" ü" of these columns, with the quantity "12abc".
inline TableDescription describedTable(std::span<const DescribedColumn> columns) {
    TableDescription description{"people \"<&>\" \u00fc", "12abc", {}};
    for (const DescribedColumn& column : columns)
        description.columns.push_back({column.name, dataTypes()[column.type], column.texts});
    return description;
}

} // namespace rowsmith::test
