#pragma once
// Key texts as the console delivers them: one character, or a zero byte and a scan code.

#include <string>
#include <string_view>

namespace vantor::keys {

inline constexpr char kEscape = 27;
inline constexpr char kEnter = 13;
inline constexpr char kBackspace = 8;
inline constexpr char kSpace = ' ';

inline constexpr unsigned char kUp = 72;
inline constexpr unsigned char kPageUp = 73;
inline constexpr unsigned char kLeft = 75;
inline constexpr unsigned char kRight = 77;
inline constexpr unsigned char kDown = 80;
inline constexpr unsigned char kPageDown = 81;

// The key text of a key without a character.
inline std::string extended(unsigned char scanCode) {
    return std::string{'\0', static_cast<char>(scanCode)};
}

// True for the key text of the extended key with this scan code.
inline bool isExtended(std::string_view key, unsigned char scanCode) {
    return key.size() == 2 && key[0] == '\0' && static_cast<unsigned char>(key[1]) == scanCode;
}

// True for the one-character key `c`, in either case when it is a letter.
inline bool isEitherCase(std::string_view key, char c) {
    const auto lower = [](char x) { return x >= 'A' && x <= 'Z' ? char(x - 'A' + 'a') : x; };
    return key.size() == 1 && lower(key[0]) == lower(c);
}

// True for the one-character key `c`, exactly as given.
inline bool isChar(std::string_view key, char c) {
    return key.size() == 1 && key[0] == c;
}

}  // namespace vantor::keys
