#pragma once
// The store of one base as the store editor holds it: the 194-byte store block read from
// BASE.DAT, and the quantity and item line of each of the 90 items, kept in step with it.

#include <array>
#include <cstdint>
#include <string>

#include "records/base_record.hpp"
#include "tables/language_tables.hpp"

namespace vantor {

// An item line is 65 characters: the 46 characters of the item's name entry, " ║ ", the
// quantity as numberText (sign position, digits), then blanks. Drawn from column 7, the "║"
// stands in column 54 and the digits begin in column 57.
inline constexpr int kItemLineWidth = 65;

// The line of item 1..90 with this quantity, the name from `names`.
std::string itemLine(const ReferenceTables& names, int item, std::int64_t quantity);

class StoreContents {
  public:
    // Decodes every item's two bytes of `block`; the block itself is kept as read, so the slots
    // that carry no item go back to the file unchanged. The lines take the names of `names`.
    StoreContents(const StoreBlock& block, const ReferenceTables& names);

    // Item 1..90's quantity, 0..65,535.
    std::int64_t quantity(int item) const { return quantities_.at(index(item)); }
    const std::string& line(int item) const { return lines_.at(index(item)); }

    // Sets item 1..90 to `quantity` (0..65,535): its line is rebuilt and its two bytes in the
    // block are encoded again, low byte first. No other byte of the block changes.
    void setQuantity(int item, std::int64_t quantity);

    const StoreBlock& block() const { return block_; }

  private:
    static std::size_t index(int item) { return static_cast<std::size_t>(item - 1); }

    const ReferenceTables* names_;
    StoreBlock block_;
    std::array<std::int64_t, kStoreItems> quantities_{};
    std::array<std::string, kStoreItems> lines_{};
};

}  // namespace vantor
