#pragma once

// The two tables every type's maker is tested by, as value-parameterised tests for a test binary
// of tests/types/ to instantiate: the value a maker appends for scripted draws, and whether it
// calls its values plain in each format.

#include "core/random.h"
#include "core/sqltext.h"
#include "core/valuemaker.h"
#include "core/xmltext.h"
#include "tests/support/scriptedrandom.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace rowsmith::test {

inline const std::atomic<bool> running{false};

struct MakerCase {
    const char* name;
    std::function<ValueMakerPtr()> make;
    std::int64_t row;
    std::vector<std::uint64_t> answers;
    std::vector<std::uint64_t> maxima;
    std::string value;
};

inline void PrintTo(const MakerCase& c, std::ostream* os) {
    *os << c.name;
}

class MakerValueTest : public ::testing::TestWithParam<MakerCase> {};

// The row's text so far stays as it is, the value comes after it, and every draw comes from the
// source in the context: the process-wide source (installed last) has no answers.
TEST_P(MakerValueTest, AppendsTheValueDrawnFromTheContextsSource) {
    const auto& c = GetParam();
    const ValueMakerPtr maker = c.make();
    ScriptedRandomSource random(c.answers);
    ScriptedRandomSource processWide;
    std::string out = "row:";
    maker->append(out, c.row, {random, running});
    EXPECT_EQ(out, "row:" + c.value);
    EXPECT_EQ(random.maxima(), c.maxima);
    EXPECT_EQ(random.remaining(), 0u);
}

struct PlainCase {
    const char* name;
    std::function<ValueMakerPtr()> make;
    bool plainInSql;
    bool plainInXml;
};

inline void PrintTo(const PlainCase& c, std::ostream* os) {
    *os << c.name;
}

class PlainValuesTest : public ::testing::TestWithParam<PlainCase> {};

// A maker calls its values plain only when none of the bytes they can hold needs quoting in the
// format; the row engine then leaves them unquoted.
TEST_P(PlainValuesTest, AreClaimedOnlyWhenNoByteTheyCanHoldNeedsQuoting) {
    const auto& c = GetParam();
    const ValueMakerPtr maker = c.make();
    EXPECT_EQ(maker->valuesArePlain(sqlRowFormat("t", {"a"}).isPlainValue), c.plainInSql);
    EXPECT_EQ(maker->valuesArePlain(xmlRowFormat("t", {"a"}).isPlainValue), c.plainInXml);
}

// A binary may instantiate only one of the two.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(MakerValueTest);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(PlainValuesTest);

// The name of a case as the test's name.
template <class Case> std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

} // namespace rowsmith::test
