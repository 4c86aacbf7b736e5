#pragma once
// How the store editor turns a two-byte store slot into a quantity and back: by way of a
// hexadecimal text whose digit pairs run from the low byte to the high byte.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace vantor {

// The two-character upper-case hexadecimal text of a byte: 5 gives "05", 208 gives "D0".
std::string byteToHexPair(std::uint8_t value);

// The values 0..15 of two hexadecimal digit characters, each converted by itself. Both must
// be hexadecimal digits (upper or lower case).
std::pair<int, int> hexDigitsToNibbles(char first, char second);

// The number that a hexadecimal text of 2, 4, 6 or 8 digits denotes, its first pair the low
// byte: "3412" gives 4,660. Any other length, or a character that is not a hexadecimal digit,
// is refused with std::invalid_argument; no caller passes one.
std::int64_t hexToNumber(std::string_view hex);

// Bits 0..7 and 8..15 of the number; higher bits are dropped.
std::pair<std::uint8_t, std::uint8_t> splitToBytePair(std::int64_t number);

// The quantity of a slot from its two bytes in file order: low + 256 x high.
std::int64_t decodeSlot(std::uint8_t low, std::uint8_t high);

// The two bytes, in file order, that store a quantity 0..65,535.
std::pair<std::uint8_t, std::uint8_t> encodeSlot(std::int64_t quantity);

}  // namespace vantor
