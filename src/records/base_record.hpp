#pragma once
// BASE.DAT: eight records of 296 bytes, one per base, with no header. This file holds where
// every field of a record lies; all reads and writes of BASE.DAT go through the functions here.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "records/field_span.hpp"
#include "savefolder/save_folder.hpp"

namespace vantor {

inline constexpr char kBaseFile[] = "BASE.DAT";
inline constexpr int kBaseRecordCount = 8;
inline constexpr std::int64_t kBaseRecordSize = 296;

namespace base_fields {
inline constexpr FieldSpan baseName{0, 16};       // first byte 0: the record is not in use
inline constexpr FieldSpan storeBlock{16, 194};   // 97 store slots of two bytes
inline constexpr FieldSpan facilityGrid{218, 36};  // one facility code per cell
inline constexpr FieldSpan buildDays{254, 36};     // construction days per cell
inline constexpr FieldSpan layout{218, 72};        // facilityGrid followed by buildDays
}  // namespace base_fields

inline constexpr int kCells = 36;
inline constexpr int kStoreItems = 90;

using StoreBlock = std::array<std::uint8_t, base_fields::storeBlock.width>;
// The 72 bytes of facilityGrid then buildDays: byte k-1 is the code of cell k, byte 36+k-1 its
// construction days.
using BaseLayout = std::array<std::uint8_t, base_fields::layout.width>;

// Byte offset of record r (1..8) in the file.
constexpr std::int64_t recordStart(int record) { return kBaseRecordSize * (record - 1); }

// The bases in use, in file order: base number n (1..count()) is records[n-1].
struct UsedBases {
    std::vector<int> records;         // record numbers 1..8
    std::vector<std::string> names;   // their 16 name bytes as stored

    int usedBaseCount() const { return static_cast<int>(records.size()); }
    // The record of base number n, 1..usedBaseCount(); the caller keeps to that range.
    int recordOf(int baseNumber) const { return records.at(static_cast<std::size_t>(baseNumber - 1)); }
    const std::string& nameOf(int baseNumber) const {
        return names.at(static_cast<std::size_t>(baseNumber - 1));
    }
};

// True when record r lies wholly in the open file. Only whole records are ever read as a base
// or written: nothing is ever written past the end of the file.
bool isWholeRecord(SaveFolder& file, int record);

// The first byte of record r's name; 0 when the file ends before it.
std::uint8_t readUsedMark(SaveFolder& file, int record);

// The 16 name bytes of record r as stored.
std::string readBaseName(SaveFolder& file, int record);

// Records 1..8 whose first name byte is not 0 and that lie wholly in the file, with names.
UsedBases scanUsedBases(SaveFolder& file);

// The 194-byte store block of record r; the record must be whole.
StoreBlock readStoreBlock(SaveFolder& file, int record);
void writeStoreBlock(SaveFolder& file, int record, const StoreBlock& block);

// The 72-byte layout of record r; the record must be whole.
BaseLayout readBaseLayout(SaveFolder& file, int record);
void writeBaseLayout(SaveFolder& file, int record, const BaseLayout& layout);

// The construction days of cell 1..36 of record r, one byte.
std::uint8_t readBuildDay(SaveFolder& file, int record, int cell);
void writeBuildDay(SaveFolder& file, int record, int cell, std::uint8_t days);

// Where item 1..90's two-byte quantity lies in the store block (0-based). Items 1..46 use slots
// 1..46, 47..73 slots 50..76, 74..76 slots 81..83 and 77..90 slots 84..97 (as the game stores
// them); slots 47..49 and 77..80 carry no item.
std::size_t itemOffsetInStore(int item);

}  // namespace vantor
