#pragma once

#include "core/usernames.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace rowsmith::test {

inline std::vector<std::string> registeredNames() {
    std::vector<std::string> names;
    for (const auto& entry : usernameRegistry())
        names.push_back(entry.name);
    return names;
}

// Every case starts, and leaves, the process-wide registry empty.
class UsernameTest : public ::testing::Test {
protected:
    void SetUp() override { clearUsernameRegistry(); }
    void TearDown() override { clearUsernameRegistry(); }
};

} // namespace rowsmith::test
