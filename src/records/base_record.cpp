#include "records/base_record.hpp"

#include <algorithm>
#include <stdexcept>

namespace vantor {

namespace {

// Reads exactly `span` of record r; the caller made sure that the record is whole.
template <std::size_t N>
std::array<std::uint8_t, N> readField(SaveFolder& file, int record, FieldSpan span) {
    if (!isWholeRecord(file, record)) throw std::logic_error("read of a record not in the file");
    file.seekTo(recordStart(record) + span.offset);
    const std::string bytes = file.readBytes(N);
    std::array<std::uint8_t, N> out{};
    std::copy_n(bytes.begin(), std::min(bytes.size(), N), out.begin());
    return out;
}

template <std::size_t N>
void writeField(SaveFolder& file, int record, FieldSpan span,
                const std::array<std::uint8_t, N>& bytes) {
    if (!isWholeRecord(file, record)) throw std::logic_error("write of a record not in the file");
    file.seekTo(recordStart(record) + span.offset);
    file.writeBytes(std::string(bytes.begin(), bytes.end()));
}

template <std::size_t N>
bool writeFieldOver(SaveFolder& file, int record, FieldSpan span,
                    const std::array<std::uint8_t, N>& shown,
                    const std::array<std::uint8_t, N>& bytes) {
    if (!isWholeRecord(file, record)) throw std::logic_error("write of a record not in the file");
    file.seekTo(recordStart(record) + span.offset);
    return file.replaceBytes(std::string(shown.begin(), shown.end()),
                             std::string(bytes.begin(), bytes.end()));
}

void requireRecordNumber(int record) {
    if (record < 1 || record > kBaseRecordCount) throw std::logic_error("record number 1 to 8");
}

FieldSpan cellOf(FieldSpan field, int cell) {
    if (cell < 1 || cell > kCells) throw std::logic_error("cell number 1 to 36");
    return FieldSpan{field.offset + cell - 1, 1};
}

FieldSpan buildDayOf(int cell) {
    return cellOf(base_fields::buildDays, cell);
}

}  // namespace

bool isWholeRecord(SaveFolder& file, int record) {
    return record >= 1 && record <= kBaseRecordCount &&
           file.fileLength() >= recordStart(record) + kBaseRecordSize;
}

std::uint8_t readUsedMark(SaveFolder& file, int record) {
    requireRecordNumber(record);
    file.seekTo(recordStart(record) + base_fields::baseName.offset);
    const std::string mark = file.readBytes(1);
    return mark.empty() ? 0 : static_cast<std::uint8_t>(mark[0]);
}

std::string readBaseName(SaveFolder& file, int record) {
    requireRecordNumber(record);
    file.seekTo(recordStart(record) + base_fields::baseName.offset);
    return file.readBytes(base_fields::baseName.width);
}

UsedBases scanUsedBases(SaveFolder& file) {
    UsedBases used;
    for (int record = 1; record <= kBaseRecordCount; ++record) {
        if (readUsedMark(file, record) == 0 || !isWholeRecord(file, record)) continue;
        used.records.push_back(record);
        used.names.push_back(readBaseName(file, record));
    }
    return used;
}

StoreBlock readStoreBlock(SaveFolder& file, int record) {
    return readField<base_fields::storeBlock.width>(file, record, base_fields::storeBlock);
}

void writeStoreBlock(SaveFolder& file, int record, const StoreBlock& block) {
    writeField(file, record, base_fields::storeBlock, block);
}

BaseLayout readBaseLayout(SaveFolder& file, int record) {
    return readField<base_fields::layout.width>(file, record, base_fields::layout);
}

void writeBaseLayout(SaveFolder& file, int record, const BaseLayout& layout) {
    writeField(file, record, base_fields::layout, layout);
}

bool writeStoreBlockOver(SaveFolder& file, int record, const StoreBlock& shown,
                         const StoreBlock& block) {
    return writeFieldOver(file, record, base_fields::storeBlock, shown, block);
}

bool writeBaseLayoutOver(SaveFolder& file, int record, const BaseLayout& shown,
                         const BaseLayout& layout) {
    return writeFieldOver(file, record, base_fields::layout, shown, layout);
}

bool baseLayoutStillIs(SaveFolder& file, int record, const BaseLayout& shown) {
    return file.stillUnderItsName() && readBaseLayout(file, record) == shown;
}

void reopenChangedBaseFile(SaveFolder& file, const UsedBases& bases) {
    if (file.stillUnderItsName()) return;
    file.reopenSaveFile();
    for (const int record : bases.records) {
        if (!isWholeRecord(file, record)) {
            FatalError error(FatalError::kSizeChanged, __LINE__,
                             "BASE.DAT replaced by a shorter file");
            error.stderrLine = "BASE.DAT was replaced by a shorter file while it was open";
            throw error;
        }
    }
}

std::uint8_t readFacilityCode(SaveFolder& file, int record, int cell) {
    return readField<1>(file, record, cellOf(base_fields::facilityGrid, cell))[0];
}

std::uint8_t readBuildDay(SaveFolder& file, int record, int cell) {
    return readField<1>(file, record, buildDayOf(cell))[0];
}

void writeBuildDay(SaveFolder& file, int record, int cell, std::uint8_t days) {
    writeField(file, record, buildDayOf(cell), std::array<std::uint8_t, 1>{days});
}

int storeSlotOfItem(int item) {
    if (item < 1 || item > kStoreItems) throw std::out_of_range("item number 1 to 90");
    int slot = item;            // items 1..46
    if (item >= 47) slot += 3;  // slots 47..49 carry no item
    if (item >= 74) slot += 4;  // slots 77..80 carry no item
    return slot;
}

std::optional<int> itemInStoreSlot(int slot) {
    if (slot < 1 || slot > kStoreSlots) throw std::out_of_range("store slot 1 to 97");
    if (slot <= 46) return slot;
    if (slot <= 49) return std::nullopt;
    if (slot <= 76) return slot - 3;
    if (slot <= 80) return std::nullopt;
    return slot - 7;
}

std::size_t itemOffsetInStore(int item) {
    return static_cast<std::size_t>(2 * (storeSlotOfItem(item) - 1));
}

}  // namespace vantor
