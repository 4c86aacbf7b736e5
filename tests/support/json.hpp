#pragma once
// A strict JSON reader for the tests of the tools' --json output: the text parses, or the test
// fails. Numbers are kept as their text, so 1000 and 1.000 never look alike.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantor::test {

struct Json {
    enum class Kind { null, boolean, number, string, array, object };
    Kind kind = Kind::null;
    std::string text;  // a number's digits, a string's UTF-8, "true"/"false"
    std::vector<Json> items;
    // An object's members in their order: keys[i] names values[i] (two lists, as a pair of a
    // key and a Json cannot be held before Json is complete).
    std::vector<std::string> keys;
    std::vector<Json> values;

    // The member `key` of an object; nothing when there is none.
    const Json* find(std::string_view key) const {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] == key) return &values[i];
        }
        return nullptr;
    }
    // The value as a number; nothing when it is no integer.
    std::optional<long long> integer() const {
        if (kind != Kind::number) return std::nullopt;
        return std::stoll(text);
    }
};

// The one JSON value `text` holds (blanks and one line feed around it allowed); nothing when it
// is not valid JSON or not valid UTF-8.
std::optional<Json> parseJson(std::string_view text);

// `value` without the members whose key ends in "label" or "Label": what scripts read, the same
// in every language.
Json withoutLabels(const Json& value);

bool operator==(const Json& a, const Json& b);

}  // namespace vantor::test
