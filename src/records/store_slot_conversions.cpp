#include "records/store_slot_conversions.hpp"

#include <stdexcept>

namespace vantor {

namespace {

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

int nibble(char c) {
    if (c >= 'a') c = static_cast<char>(c - 'a' + 'A');
    return c <= '9' ? c - '0' : c - 55;
}

}  // namespace

std::string byteToHexPair(std::uint8_t value) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    return {kDigits[value >> 4], kDigits[value & 15]};
}

std::pair<int, int> hexDigitsToNibbles(char first, char second) {
    if (!isHexDigit(first) || !isHexDigit(second)) {
        throw std::invalid_argument("hexDigitsToNibbles takes two hexadecimal digits");
    }
    return {nibble(first), nibble(second)};
}

std::int64_t hexToNumber(std::string_view hex) {
    const std::size_t length = hex.size();
    if (length != 2 && length != 4 && length != 6 && length != 8) {
        throw std::invalid_argument("hexToNumber takes 2, 4, 6 or 8 hexadecimal digits");
    }
    std::int64_t number = 0;
    std::int64_t weight = 1;  // 256 to the power of the pair's place
    for (std::size_t pair = 0; pair < length / 2; ++pair, weight *= 256) {
        const auto [a, b] = hexDigitsToNibbles(hex[2 * pair], hex[2 * pair + 1]);
        number += (16 * a + b) * weight;
    }
    return number;
}

std::pair<std::uint8_t, std::uint8_t> splitToBytePair(std::int64_t number) {
    const auto bits = static_cast<std::uint64_t>(number);
    return {static_cast<std::uint8_t>(bits & 0xFF), static_cast<std::uint8_t>((bits >> 8) & 0xFF)};
}

std::int64_t decodeSlot(std::uint8_t low, std::uint8_t high) {
    return hexToNumber(byteToHexPair(low) + byteToHexPair(high));
}

std::pair<std::uint8_t, std::uint8_t> encodeSlot(std::int64_t quantity) {
    return splitToBytePair(quantity);
}

}  // namespace vantor
