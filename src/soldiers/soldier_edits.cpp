#include "soldiers/soldier_edits.hpp"

#include <algorithm>

#include "console/keys.hpp"
#include "console/number_text.hpp"
#include "records/soldier_kinds.hpp"

namespace vantor {

namespace {

namespace f = soldier_fields;

// The setting as a byte; the settings dialogs keep them within 0..kMaxStatValue and
// 0..kHighestArmour.
std::uint8_t settingByte(double setting) {
    return static_cast<std::uint8_t>(std::clamp(roundHalfEven(setting), 0.0, 255.0));
}

FieldWrite fill(FieldSpan field, std::uint8_t value) {
    FieldWrite write{field, {}};
    write.bytes.fill(value);
    return write;
}

FieldWrite rankWrite(std::uint8_t code) {
    return FieldWrite{f::rank, {code, 0}};
}

}  // namespace

EditValues editValues(const EditorSettings& settings) {
    return EditValues{settingByte(settings.maxStatValue), settingByte(settings.defaultArmour)};
}

SoldierEdit raiseMsSkill(EditValues values) {
    return {fill(f::msSkill, values.maxStat)};
}

SoldierEdit raiseMsStrength(EditValues values) {
    return {fill(f::msStrength, values.maxStat)};
}

SoldierEdit bestCourage() {
    return {fill(f::courage, 0)};
}

SoldierEdit raisePrimaryStats(EditValues values) {
    return {fill(f::firstFourStats, values.maxStat), fill(f::aimAndStrength, values.maxStat),
            fill(f::reactions, values.maxStat)};
}

SoldierEdit nextRank(const SoldierRecord& soldier) {
    const int next = soldier.value(f::rank) + 1;
    return {rankWrite(static_cast<std::uint8_t>(next > kHighestRank ? 0 : next))};
}

SoldierEdit clearWoundRecovery() {
    return {fill(f::woundRecovery, 0)};
}

SoldierEdit nextArmour(const SoldierRecord& soldier) {
    const int next = soldier.value(f::armour) + 1;
    return {fill(f::armour, static_cast<std::uint8_t>(next > kHighestArmour ? 0 : next))};
}

SoldierEdit reviveEdit() {
    return {rankWrite(0)};
}

SoldierEdit maximiseEdit(EditValues values) {
    const std::uint8_t m = values.maxStat;
    return {fill(f::msSkill, m),        fill(f::msStrength, m), fill(f::firstFourStats, m),
            fill(f::aimAndStrength, m), fill(f::reactions, m),  rankWrite(kHighestRank),
            fill(f::woundRecovery, 0),  fill(f::courage, 0),    fill(f::armour, values.armour)};
}

std::optional<SoldierEdit> singleValueEdit(std::string_view key, const SoldierRecord& soldier,
                                           EditValues values) {
    if (keys::isChar(key, '6')) return raiseMsSkill(values);
    if (keys::isChar(key, '7')) return raiseMsStrength(values);
    if (keys::isChar(key, '2')) return bestCourage();
    if (keys::isChar(key, '1')) return raisePrimaryStats(values);
    if (keys::isChar(key, '3')) return nextRank(soldier);
    if (keys::isChar(key, '5')) return clearWoundRecovery();
    if (keys::isChar(key, '4')) return nextArmour(soldier);
    return std::nullopt;
}

std::optional<SoldierRecord> soldierAtKeyPress(SaveFolder& folder, std::int64_t recordOffset,
                                               const SoldierRecord& shown) {
    if (!folder.stillUnderItsName()) return std::nullopt;
    std::optional<SoldierRecord> record = readSoldierRecord(folder, recordOffset);
    const SoldierKind kind = kindOf(record);
    if (kind != SoldierKind::alive && kind != SoldierKind::dead) return std::nullopt;
    if (record->bytes != shown.bytes) return std::nullopt;
    return record;
}

WriteOutcome writeEdit(SaveFolder& folder, std::int64_t recordOffset, const SoldierRecord& shown,
                       const SoldierEdit& edit) {
    return writeSoldierFields(folder, recordOffset, shown, edit);
}

}  // namespace vantor
