#include "records/store_slot_conversions.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace vantor {
namespace {

using BytePair = std::pair<std::uint8_t, std::uint8_t>;

TEST(SlotConversions, ByteToHexPairIsTwoUpperCaseDigits) {
    const struct {
        std::uint8_t value;
        std::string text;
    } cases[] = {
        {0, "00"},  {5, "05"},   {10, "0A"},  {15, "0F"},
        {16, "10"}, {171, "AB"}, {208, "D0"}, {255, "FF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(byteToHexPair(c.value), c.text) << "byte " << int(c.value);
    }
}

TEST(SlotConversions, HexDigitsToNibblesConvertsEachDigitByItself) {
    const struct {
        char first, second;
        std::pair<int, int> nibbles;
    } cases[] = {
        {'0', '9', {0, 9}},   {'9', '0', {9, 0}},   {'A', 'F', {10, 15}},
        {'F', 'A', {15, 10}}, {'a', 'f', {10, 15}}, {'7', 'c', {7, 12}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hexDigitsToNibbles(c.first, c.second), c.nibbles)
            << "digits " << c.first << c.second;
    }
}

TEST(SlotConversions, HexDigitsToNibblesRefusesOtherCharacters) {
    // The neighbours of the digit ranges in the character table, and a blank.
    for (const char bad : {'/', ':', '@', 'G', '`', 'g', ' ', '\0'}) {
        EXPECT_THROW(hexDigitsToNibbles(bad, '0'), std::invalid_argument) << int(bad);
        EXPECT_THROW(hexDigitsToNibbles('0', bad), std::invalid_argument) << int(bad);
    }
}

TEST(SlotConversions, HexToNumberReadsPairsFromTheLowByteUp) {
    const struct {
        std::string text;
        std::int64_t number;
    } cases[] = {
        {"00", 0},
        {"7F", 127},
        {"FF", 255},
        {"3412", 4'660},
        {"0A00", 10},
        {"000A", 2'560},
        {"FFFF", 65'535},
        {"D007", 2'000},
        {"e803", 1'000},
        {"aBcD", 0xCDAB},
        {"563412", 1'193'046},
        {"78563412", 305'419'896},
        {"FFFFFFFF", 4'294'967'295},
        {"00000080", 2'147'483'648},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hexToNumber(c.text), c.number) << "text " << c.text;
    }
}

TEST(SlotConversions, HexToNumberRefusesOtherLengthsAndCharacters) {
    for (const std::string bad :
         {"", "1", "123", "12345", "1234567", "123456789A", "0G", "12 4", "-1", "0x12", "12345g"}) {
        EXPECT_THROW(hexToNumber(bad), std::invalid_argument) << "text \"" << bad << "\"";
    }
}

TEST(SlotConversions, SplitToBytePairKeepsBits0To15) {
    const struct {
        std::int64_t number;
        BytePair bytes;
    } cases[] = {
        {0, {0, 0}},          {255, {255, 0}},  {256, {0, 1}},          {4'660, {0x34, 0x12}},
        {65'535, {255, 255}}, {65'536, {0, 0}}, {70'000, {0x70, 0x11}}, {305'419'896, {0x78, 0x56}},
        {-1, {255, 255}},     {-256, {0, 255}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(splitToBytePair(c.number), c.bytes) << "number " << c.number;
    }
}

TEST(SlotConversions, DecodeAndEncodeSlotExamples) {
    const struct {
        BytePair bytes;
        std::int64_t quantity;
    } cases[] = {
        {{0x00, 0x00}, 0},     {{0xD0, 0x07}, 2'000}, {{0x84, 0x03}, 900},
        {{0x34, 0x12}, 4'660}, {{0x00, 0x01}, 256},   {{0xFF, 0xFF}, 65'535},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decodeSlot(c.bytes.first, c.bytes.second), c.quantity)
            << "quantity " << c.quantity;
        EXPECT_EQ(encodeSlot(c.quantity), c.bytes) << "quantity " << c.quantity;
    }
}

TEST(SlotConversions, EverySlotDecodesToLowPlus256HighAndEncodesBack) {
    int wrong = 0;
    for (int high = 0; high <= 255; ++high) {
        for (int low = 0; low <= 255; ++low) {
            const BytePair bytes{static_cast<std::uint8_t>(low), static_cast<std::uint8_t>(high)};
            const std::int64_t quantity = decodeSlot(bytes.first, bytes.second);
            if (quantity != low + 256 * high || encodeSlot(quantity) != bytes) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace vantor
