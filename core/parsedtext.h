#pragma once

// A text's parsed value, parsed again only when the text differs from the one before: a generator
// reads the same unchanged field for every value of an export.

#include <string>
#include <string_view>

namespace rowsmith {

template <class Value, Value (*parse)(std::string_view)> class ParsedText final {
public:
    // parse(text), whatever texts came before.
    Value operator()(std::string_view text) {
        if (text != text_) {
            value_ = parse(text);
            text_.assign(text);
        }
        return value_;
    }

private:
    std::string text_;
    Value value_ = parse({});
};

} // namespace rowsmith
