#pragma once
// The interfaces the tests hand the screens: German, as the program runs without options, and
// English, as with --lang=en.

#include "tables/interface.hpp"

namespace vantor::test {

inline const Interface& germanUi() {
    return interfaceOf(Language::german);
}
inline const Interface& englishUi() {
    return interfaceOf(Language::english);
}

}  // namespace vantor::test
