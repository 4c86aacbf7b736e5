#pragma once
// The edits of the soldier screen, each a fixed set of field writes made from the record
// shown and the main menu's settings. Building an edit touches no file; writeEdit puts it into
// SOLDIER.DAT, one seek and one write per field.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "records/soldier_record.hpp"
#include "savefolder/save_folder.hpp"
#include "soldiers/editor_settings.hpp"

namespace vantor {

// The settings as the bytes the edits write: maxStatValue and defaultArmour brought to the
// nearest whole number, halves to the even one (99.5 gives 100, 98.5 gives 98).
struct EditValues {
    std::uint8_t maxStat = kMaxStatValue;  // M
    std::uint8_t armour = kHighestArmour;  // A
};
EditValues editValues(const EditorSettings& settings);

// The writes of one edit, in the order they are made.
using SoldierEdit = std::vector<FieldWrite>;

// "6" and "7": msSkill or msStrength := M.
SoldierEdit raiseMsSkill(EditValues values);
SoldierEdit raiseMsStrength(EditValues values);
// "2": courage := 0, the best value.
SoldierEdit bestCourage();
// "1": the seven primary stats := M, in three writes (four, two and one byte).
SoldierEdit raisePrimaryStats(EditValues values);
// "3": the rank code plus one, 0 after 5; any stored code from 5 up gives 0.
SoldierEdit nextRank(const SoldierRecord& soldier);
// "5": woundRecovery := 0.
SoldierEdit clearWoundRecovery();
// "4": the armour code plus one, 0 after 3; any stored code from 3 up gives 0.
SoldierEdit nextArmour(const SoldierRecord& soldier);
// "W": rank := 0, 0, which brings a dead soldier back with the lowest rank.
SoldierEdit reviveEdit();
// "Z": msSkill, msStrength, the seven stats := M; rank := 5, 0; woundRecovery and courage := 0;
// armour := A. Revives a dead soldier too.
SoldierEdit maximiseEdit(EditValues values);

// The single-value edit of key "6", "7", "2", "1", "3", "5" or "4"; nothing for any other key.
std::optional<SoldierEdit> singleValueEdit(std::string_view key, const SoldierRecord& soldier,
                                           EditValues values);

// The record at `recordOffset` as the file holds it at the key press, which every edit is
// computed from; nothing when it no longer holds the bytes `shown` that the screen was drawn
// from (the name included), or the open file is no longer the one under its name: another
// program changed it, and nothing is written.
std::optional<SoldierRecord> soldierAtKeyPress(SaveFolder& folder, std::int64_t recordOffset,
                                               const SoldierRecord& shown);

// Writes `edit` into the record at `recordOffset`, which must lie wholly in the open file, each
// field only over the bytes of `shown` (SaveFolder::replaceBytes): changedByOther when another
// program changed a field first (the fields before it are written, it and those after are not),
// noBackup when the first write was refused.
[[nodiscard]] WriteOutcome writeEdit(SaveFolder& folder, std::int64_t recordOffset,
                                     const SoldierRecord& shown, const SoldierEdit& edit);

}  // namespace vantor
