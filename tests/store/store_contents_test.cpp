/*
 * Checks the store's quantities and the text lines made from them without running the editor.
 * Items are numbered from 1 while the quantities are indexed from 0, so item 46 is element 45.
 */
#include "store/store_contents.hpp"

#include <gtest/gtest.h>

#include "store_fixture.hpp"
#include "support/interfaces.hpp"

namespace vantor {
namespace {

TEST(StoreContents, SettingAQuantityChangesOnlyThatItemAndItsLine) {
    StoreQuantities quantities{};
    for (std::size_t i = 0; i < quantities.size(); ++i) quantities[i] = static_cast<int>(i) * 7;
    // The first pair fixes the element type, which lets the plain braces after it be read as
    // pairs.
    for (const auto& [item, quantity] : {std::pair{1, 900}, {46, 0}, {75, 65535}, {90, 4660}}) {
        StoreContents store(quantities, test::germanUi().names);
        store.setQuantity(item, quantity);
        StoreQuantities expected = quantities;
        expected[static_cast<std::size_t>(item - 1)] = quantity;
        EXPECT_EQ(store.quantities(), expected) << "item " << item;
        EXPECT_EQ(cp437::toUtf8(store.line(item)), test::expectedLine(item, quantity))
            << "item " << item;
    }
}

TEST(StoreContents, ItemLineHoldsNameDividerAndQuantity) {
    StoreQuantities quantities{};
    quantities[0] = 1000;
    const StoreContents store(quantities, test::germanUi().names);
    EXPECT_EQ(cp437::toUtf8(store.line(1)),
              "01 Ajax-Werfer" + std::string(32, ' ') + " ║  1000" + std::string(11, ' '));
    // The line is CP437, one byte per column; as UTF-8 the divider alone would take three bytes.
    EXPECT_EQ(store.line(1).size(), 65u);
}

}  // namespace
}  // namespace vantor
