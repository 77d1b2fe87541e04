#pragma once

#include "core/usernames.h"

#include <gtest/gtest.h>

namespace rowsmith::test {

// Every case starts, and leaves, the process-wide registry empty.
class UsernameTest : public ::testing::Test {
protected:
    void SetUp() override { clearUsernameRegistry(); }
    void TearDown() override { clearUsernameRegistry(); }
};

} // namespace rowsmith::test
