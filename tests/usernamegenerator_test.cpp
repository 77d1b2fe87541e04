// "Username (Unique)" columns: values through the generator protocol, one registry for all.
#include "columns/typetable.h"
#include "core/usernames.h"
#include "generators/columnobject.h"
#include "generators/usernamegenerator.h"
#include "tests/support/scriptedrandom.h"
#include "tests/support/usernamefixture.h"

#include <algorithm>
#include <unordered_set>

#include <gtest/gtest.h>

namespace rowsmith {
namespace {

using test::registeredNames;
using test::ScriptedRandomSource;
using test::UsernameTest;

using enum type::Index;

TEST_F(UsernameTest, TwoColumnsShareTheRegistryAcrossExports) {
    ColumnObject first(standardTypes(), nullptr, 265, 0, username);
    ColumnObject second(standardTypes(), nullptr, 265, 25, username);
    ScriptedRandomSource random({0, 0, 1, 2, 0, 0, 3, 4});
    EXPECT_EQ(first.getContent(), "Tombo");
    EXPECT_EQ(first.exported(), "");
    EXPECT_EQ(second.getContent(), "Gomi");
    second.exported();
    EXPECT_EQ(registeredNames(), (std::vector<std::string>{"tombo", "gomi"}));
    // The other column's earlier name is avoided: botom is rejected.
    random.script({0, 0, 2, 1, 0, 5, 6});
    EXPECT_EQ(second.getContent(), "Hontim");
    EXPECT_EQ(registeredNames(), (std::vector<std::string>{"hontim"}));
}

TEST_F(UsernameTest, OtherMessagesDoNothing) {
    ScriptedRandomSource random;
    checkAndRegister("tombo");
    ColumnObject column(standardTypes(), nullptr, 265, 0, username);
    EXPECT_EQ(column.exported(), "");
    EXPECT_EQ(column.move(265, 50), 0);
    for (const char* m : {"ctor", "release", "getcontent", ""})
        EXPECT_EQ(usernameGenerator(column, m), "") << m;
    column.release();
    EXPECT_EQ(registeredNames(), (std::vector<std::string>{"tombo"}));
    EXPECT_TRUE(random.maxima().empty());
}

TEST_F(UsernameTest, ManyNamesKeepTheShapeAndDistinctChecksumsSinceTheLastEmptying) {
    ColumnObject column(standardTypes(), nullptr, 265, 0, username);
    for (int i = 0; i < 20000; ++i) {
        const std::string name = column.getContent();
        ASSERT_LE(name.size(), 23u) << name;
        ASSERT_LE(std::count(name.begin(), name.end(), '_'), 2) << name;
        ASSERT_EQ(name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_"),
                  std::string::npos)
            << name;
        ASSERT_TRUE(name.empty() || name[0] < 'a' || name[0] > 'z') << name;
        ASSERT_EQ(name.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 1), std::string::npos) << name;
        ASSERT_FALSE(usernameRegistry().empty());
    }
    std::unordered_set<std::int32_t> checksums;
    for (const auto& entry : usernameRegistry())
        EXPECT_TRUE(checksums.insert(entry.checksum).second) << entry.name;
}

} // namespace
} // namespace rowsmith
