#include "store/store_contents.hpp"

#include "console/cp437.hpp"
#include "console/number_text.hpp"
#include "records/store_slot_conversions.hpp"

namespace vantor {

std::string itemLine(const ReferenceTables& names, int item, std::int64_t quantity) {
    std::string line = std::string(names.itemName(item)) + std::string(" ║ "_cp) +
                       numberText(static_cast<double>(quantity));
    line.resize(kItemLineWidth, ' ');
    return line;
}

StoreContents::StoreContents(const StoreBlock& block, const ReferenceTables& names)
    : names_(&names), block_(block) {
    for (int item = 1; item <= kStoreItems; ++item) {
        const std::size_t at = itemOffsetInStore(item);
        quantities_[index(item)] = decodeSlot(block_[at], block_[at + 1]);
        lines_[index(item)] = itemLine(*names_, item, quantities_[index(item)]);
    }
}

void StoreContents::setQuantity(int item, std::int64_t quantity) {
    quantities_.at(index(item)) = quantity;
    lines_[index(item)] = itemLine(*names_, item, quantity);
    const auto [low, high] = encodeSlot(quantity);
    const std::size_t at = itemOffsetInStore(item);
    block_[at] = low;
    block_[at + 1] = high;
}

}  // namespace vantor
