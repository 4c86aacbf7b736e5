#include "store/store_contents.hpp"

#include <gtest/gtest.h>

#include "store_fixture.hpp"
#include "support/interfaces.hpp"

namespace vantor {
namespace {

using test::itemByteInRecord;

// The block offset of item i's low byte: its record offset less the 16 bytes of the name.
std::size_t inBlock(int item) {
    return static_cast<std::size_t>(itemByteInRecord(item) - 16);
}

// A block in which every byte differs from its neighbours, so a quantity read from the wrong
// pair of bytes shows.
StoreBlock patternedBlock() {
    StoreBlock block{};
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return block;
}

TEST(StoreContents, EveryItemIsDecodedFromItsOwnSlotLowByteFirst) {
    const StoreBlock block = patternedBlock();
    const StoreContents store(block, test::germanUi().names);
    for (int item = 1; item <= 90; ++item) {
        const std::size_t at = inBlock(item);
        EXPECT_EQ(store.quantity(item), block[at] + 256 * block[at + 1]) << "item " << item;
    }
    // Items 73 and 74 lie on either side of the four slots without an item.
    EXPECT_EQ(inBlock(73), 150u);
    EXPECT_EQ(inBlock(74), 160u);
    EXPECT_EQ(inBlock(76), 164u);
    EXPECT_EQ(inBlock(77), 166u);
}

TEST(StoreContents, SettingAQuantityChangesOnlyThatItemsTwoBytes) {
    struct Case {
        int item;
        std::int64_t quantity;
        std::uint8_t low, high;
    };
    const Case cases[] = {{1, 900, 132, 3},   {46, 0, 0, 0},         {47, 2000, 208, 7},
                          {74, 1, 1, 0},      {75, 65535, 255, 255}, {76, 256, 0, 1},
                          {77, 1000, 232, 3}, {90, 4660, 0x34, 0x12}};
    for (const Case& c : cases) {
        StoreContents store(patternedBlock(), test::germanUi().names);
        store.setQuantity(c.item, c.quantity);
        StoreBlock expected = patternedBlock();
        expected[inBlock(c.item)] = c.low;
        expected[inBlock(c.item) + 1] = c.high;
        EXPECT_EQ(store.block(), expected) << "item " << c.item;
        EXPECT_EQ(store.quantity(c.item), c.quantity) << "item " << c.item;
        EXPECT_EQ(cp437::toUtf8(store.line(c.item)), test::expectedLine(c.item, c.quantity))
            << "item " << c.item;
    }
}

TEST(StoreContents, ItemLineHoldsNameDividerAndQuantity) {
    StoreBlock block{};
    block[0] = 0xE8;  // item 1 holds 1,000
    block[1] = 0x03;
    const std::string line = cp437::toUtf8(StoreContents(block, test::germanUi().names).line(1));
    EXPECT_EQ(line, "01 Ajax-Werfer" + std::string(32, ' ') + " ║  1000" + std::string(11, ' '));
    EXPECT_EQ(StoreContents(block, test::germanUi().names).line(1).size(), 65u);
}

}  // namespace
}  // namespace vantor
