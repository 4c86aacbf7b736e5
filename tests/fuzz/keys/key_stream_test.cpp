#include "fuzz/keys/key_stream.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace vantor::fuzz {
namespace {

std::string hex(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    for (const auto b : bytes)
        text += "0123456789abcdef"[b >> 4] + std::string(1, "0123456789abcdef"[b & 15]);
    return text;
}

// Every kind of piece and every piece size, then a few thousand inputs of a fixed random
// sequence in both shapes, as the fuzzer would start: the check holds for all of them.
TEST(KeyStreamCheck, HoldsForEveryKindOfPieceAndForRandomInputs) {
    for (int kind = 0; kind < 14; ++kind) {
        for (std::uint8_t shape = 1; shape < 16; shape += 2) {
            std::vector<std::uint8_t> input = {shape};
            for (int i = 0; i < 20; ++i) {
                input.push_back(static_cast<std::uint8_t>(kind));
                for (int k = 0; k < 8; ++k) input.push_back(static_cast<std::uint8_t>(i * 37 + k));
            }
            EXPECT_EQ(checkKeyStream(input), "")
                << "piece kind " << kind << ", shape " << int(shape);
        }
    }
    std::mt19937 random(12);
    for (int run = 0; run < 3000; ++run) {
        std::vector<std::uint8_t> input(1 + random() % 200);
        for (auto& b : input) b = static_cast<std::uint8_t>(random());
        EXPECT_EQ(checkKeyStream(input), "") << "random input " << run << ": " << hex(input);
    }
}

// Raw bytes that hold an ESC right before a wait, and ESCs cut off by more bytes.
TEST(KeyStreamCheck, RawStreamsWithEscapes) {
    const std::vector<std::vector<std::uint8_t>> inputs = {
        {0, 0x1B},
        {0, 'a', 0x1B, '[', 0x1B, 0x1B, 'O'},
        {2, 0x1B, 0x80, 0x1B, 0xC3, 0x1B, 0x9B, 0x1B},
        {6, 0x1B, '[', '<', '0', ';', 0x1B, 0x1B, 0x1B, 0x1B},
    };
    for (const auto& input : inputs) EXPECT_EQ(checkKeyStream(input), "");
}

// Inputs the fuzzer found, each of a fault that is mended: CSI sequences with a private marker
// before a final byte that the earlier library-based reader read past its tables for (ESC [ > H,
// ESC [ ? ? ? ? C), a CSI cut short by an ESC, and a wait that ran out on more than one held key.
TEST(KeyStreamCheck, InputsTheFuzzerFound) {
    const std::vector<std::vector<std::uint8_t>> found = {
        {0xb7, 0x05, 0x37, 0x4e, 0x96, 0x08, 0x00},
        {0x5d, 0x2c, 0x0a, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x54},
        // An eight-bit CSI cut short by ESC, forced out after the wait as ESC.
        {0x00, 0x18, 0xff, 0xff, 0x01, 0x7e, 0x9b, 0x1b, 0xb1, 0xb1, 0xb1, 0xa7, 0x4e, 0x4e},
        // A wait that ran out on two keys held at once (SS3 cut short, then ESC): both go.
        {0x3e, 0x24, 0x8f, 0x8f, 0x8f, 0x00, 0x00, 0x8f, 0x1b, 0xd2, 0xd2, 0xd2,
         0xd2, 0xd2, 0xd2, 0xd2, 0xd2, 0xd2, 0xd2, 0xd2, 0xd2, 0xd2, 0xd2, 0xd2,
         0xd2, 0xd2, 0xd2, 0xd2, 0xd2, 0xd2, 0xd2, 0xd2, 0xd2, 0xd2},
    };
    for (const auto& input : found) EXPECT_EQ(checkKeyStream(input), "") << hex(input);
}

}  // namespace
}  // namespace vantor::fuzz
