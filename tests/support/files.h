#pragma once

#include <fstream>
#include <iterator>
#include <string>

namespace rowsmith::test {

// Every byte of a file; the empty text when it cannot be read.
inline std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

} // namespace rowsmith::test
