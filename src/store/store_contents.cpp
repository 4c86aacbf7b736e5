#include "store/store_contents.hpp"

#include "console/cp437.hpp"
#include "console/number_text.hpp"
#include "records/store_slot_conversions.hpp"
#include "tables/reference_tables.hpp"

namespace vantor {

std::string itemLine(int item, std::int64_t quantity) {
    std::string line = std::string(itemName(item)) + std::string(" ║ "_cp) +
                       numberText(static_cast<double>(quantity));
    line.resize(kItemLineWidth, ' ');
    return line;
}

StoreContents::StoreContents(const StoreBlock& block) : block_(block) {
    for (int item = 1; item <= kStoreItems; ++item) {
        const std::size_t at = itemOffsetInStore(item);
        quantities_[index(item)] = decodeSlot(block_[at], block_[at + 1]);
        lines_[index(item)] = itemLine(item, quantities_[index(item)]);
    }
}

void StoreContents::setQuantity(int item, std::int64_t quantity) {
    quantities_.at(index(item)) = quantity;
    lines_[index(item)] = itemLine(item, quantity);
    const auto [low, high] = encodeSlot(quantity);
    const std::size_t at = itemOffsetInStore(item);
    block_[at] = low;
    block_[at + 1] = high;
}

}  // namespace vantor
