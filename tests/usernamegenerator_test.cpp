// "Username (Unique)" columns: values through the generator protocol, one registry for all.
#include "columns/columntable.h"
#include "columns/typetable.h"
#include "core/usernames.h"
#include "generators/columnobject.h"
#include "generators/typeeditor.h"
#include "tests/support/scriptedrandom.h"
#include "tests/support/tabletext.h"
#include "tests/support/usernamefixture.h"
#include "tests/support/xmlreader.h"

#include <algorithm>
#include <unordered_set>

#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

namespace rowsmith {
namespace {

using test::ScriptedRandomSource;
using test::UsernameTest;

using enum type::Index;

// Both columns draw from one scripted source and register in one registry, which an export leaves
// as it is.
TEST_F(UsernameTest, TwoColumnsShareTheRegistryAcrossExports) {
    ColumnObject first(standardTypes(), nullptr, 265, 0, username);
    ColumnObject second(standardTypes(), nullptr, 265, 25, username);
    ScriptedRandomSource random({0, 0, 1, 2, 0, 0, 3, 4});
    first.setRandomSource(random);
    second.setRandomSource(random);
    // The first column takes the first four answers, and the second takes the next four.
    EXPECT_EQ(first.getContent(), "Tombo");
    // This type returns no text on export.
    EXPECT_EQ(first.exported(), "");
    EXPECT_EQ(second.getContent(), "Gomi");
    second.exported();
    // The other column's name of the earlier export is avoided: tombo is rejected.
    random.script({0, 0, 1, 2, 0, 5, 6});
    // The candidate tombo, made earlier by the first column, is rejected after four draws. The
    // next three answers give Hontim and use up the script.
    EXPECT_EQ(second.getContent(), "Hontim");
    EXPECT_EQ(random.remaining(), 0u);
    // Tombo, Gomi and Hontim: the export kept both earlier names.
    EXPECT_EQ(usernameRegistry().size(), 3u);
}

TEST_F(UsernameTest, OtherMessagesDoNothing) {
    ScriptedRandomSource random;
    // Registered before the column exists, so the size check at the end shows that release leaves
    // the registry unchanged.
    test::checkAndRegister("tombo");
    ColumnObject column(standardTypes(), nullptr, 265, 0, username);
    column.setRandomSource(random);
    EXPECT_EQ(column.exported(), "");
    EXPECT_EQ(column.move(265, 50), 0);
    // Messages other than the one that makes a name return empty text and take no draw.
    for (const char* m : {"ctor", "release", "getcontent", ""})
        EXPECT_EQ(typeGenerator(column, m), "") << m;
    column.release();
    EXPECT_EQ(usernameRegistry().size(), 1u);
    // No message drew, so the source recorded no maxima.
    EXPECT_TRUE(random.maxima().empty());
}

TEST_F(UsernameTest, ManyNamesKeepTheShapeAndAreAllDistinct) {
    ColumnObject column(standardTypes(), nullptr, 265, 0, username);
    std::unordered_set<std::string> names;
    for (int i = 0; i < 20000; ++i) {
        const std::string name = column.getContent();
        // No name the generator makes is longer than 23 characters.
        ASSERT_LE(name.size(), 23u) << name;
        ASSERT_LE(std::count(name.begin(), name.end(), '_'), 2) << name;
        ASSERT_EQ(name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_"),
                  std::string::npos)
            << name;
        // The first character is never lowercase: it is a capital letter or an underscore.
        ASSERT_TRUE(name.empty() || name[0] < 'a' || name[0] > 'z') << name;
        // No capital letter appears after the first character.
        ASSERT_EQ(name.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 1), std::string::npos) << name;
        // Every name contains at least one letter.
        ASSERT_NE(name.find_first_not_of('_'), std::string::npos) << "no letter";
        ASSERT_TRUE(names.insert(name).second) << name;
    }
    // The registry gained exactly one entry for each name handed out.
    EXPECT_EQ(usernameRegistry().size(), names.size());
}

// Two "Username (Unique)" columns, exported twice in one run: every one of the names is new.
TEST_F(UsernameTest, TwoColumnsOverTwoExportsNeverRepeatAName) {
    QWidget window;
    ColumnTable table(&window, QRect(5, 30, 630, 450), standardTypes());
    table.addColumn();
    table.addColumn();
    for (const auto& row : table.rows())
        row->typeList->setCurrentIndex(username);
    // Each export writes 60000 rows.
    table.quantityField()->setText("60000");
    std::unordered_set<std::string> names;
    std::size_t values = 0;
    for (int run = 0; run < 2; ++run) {
        // Each run builds the whole XML again from the same table. Each element is a row, and its
        // attributes are that row's column values.
        for (const auto& line : test::readXml(test::wholeXml(table)).elements) {
            for (const auto& [column, name] : line.attributes) {
                ++values;
                ASSERT_NE(name.find_first_not_of('_'), std::string::npos) << "no letter";
                ASSERT_TRUE(names.insert(name).second) << name << " came twice";
            }
        }
    }
    // Two runs of 60000 rows with two columns each give 2 × 60000 × 2 = 240000 names, all
    // distinct.
    EXPECT_EQ(values, 240000u);
}

} // namespace
} // namespace rowsmith
