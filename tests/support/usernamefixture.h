#pragma once

#include "core/usernames.h"

#include <string_view>

#include <gtest/gtest.h>

namespace rowsmith::test {

// 1 when the name was registered before in the program's registry; otherwise registers it and
// answers 0.
inline int checkAndRegister(std::string_view name) {
    return usernameRegistry().checkAndRegister(name) ? 0 : 1;
}

// Every case starts, and leaves, the process-wide registry empty.
class UsernameTest : public ::testing::Test {
protected:
    void SetUp() override { clearUsernameRegistry(); }
    void TearDown() override { clearUsernameRegistry(); }
};

} // namespace rowsmith::test
