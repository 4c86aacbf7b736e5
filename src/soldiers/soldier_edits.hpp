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
#include "shell/editor_settings.hpp"

namespace vantor {

// The settings as the bytes the edits write: maxStatValue and defaultArmour brought to the
// nearest whole number, halves to the even one (99.5 gives 100, 98.5 gives 98).
struct EditValues {
    std::uint8_t maxStat = 160;  // M
    std::uint8_t armour = 3;     // A
};
EditValues editValues(const EditorSettings& settings);

// The writes of one edit, in the order they are made.
using SoldierEdit = std::vector<FieldWrite>;

SoldierEdit raiseMsSkill(EditValues values);         // "6": msSkill := M
SoldierEdit raiseMsStrength(EditValues values);      // "7": msStrength := M
SoldierEdit bestCourage();                           // "2": courage := 0
SoldierEdit raisePrimaryStats(EditValues values);    // "1": the seven stats := M, three writes
SoldierEdit nextRank(const SoldierRecord& soldier);  // "3": 0 .. 5, then 0; codes from 5 up give 0
SoldierEdit clearWoundRecovery();                    // "5": woundRecovery := 0
SoldierEdit nextArmour(
    const SoldierRecord& soldier);  // "4": 0 .. 3, then 0; codes from 3 up give 0
SoldierEdit reviveSoldier();        // "W": rank := 0, 0
// "Z": msSkill, msStrength, the seven stats := M; rank := 5, 0; woundRecovery and courage := 0;
// armour := A. Revives a dead soldier too.
SoldierEdit maximiseSoldier(EditValues values);

// The single-value edit of key "6", "7", "2", "1", "3", "5" or "4"; nothing for any other key.
std::optional<SoldierEdit> singleValueEdit(std::string_view key, const SoldierRecord& soldier,
                                           EditValues values);

// Writes `edit` into the record at `recordOffset`, which must lie wholly in the open file.
void writeEdit(SaveFolder& file, std::int64_t recordOffset, const SoldierEdit& edit);

}  // namespace vantor
