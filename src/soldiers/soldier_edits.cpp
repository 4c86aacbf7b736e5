/*
 * Builds the soldier screen's edits as plain values. editValues first brings the menu settings to
 * whole bytes; the builders then fill fields of an edit from those bytes, from constants or from
 * the soldier passed in. singleValueEdit picks the builder for a key, and the caller hands the
 * result to Savegame::changeSoldier.
 */
#include "soldiers/soldier_edits.hpp"

#include <algorithm>
#include <optional>

#include "console/keys.hpp"
#include "console/number_text.hpp"

namespace vantor {

namespace {

// The setting as a value 0..255; the settings dialogs keep them within 0..kMaxStatValue and
// 0..kHighestArmour.
std::uint8_t settingValue(double setting) {
    // The clamp must come before the cast, since converting a double outside a byte's range is
    // undefined; 159.5 rounds to the even 160 and passes the clamp unchanged.
    return static_cast<std::uint8_t>(std::clamp(roundHalfEven(setting), 0.0, 255.0));
}

}  // namespace

EditValues editValues(const EditorSettings& settings) {
    return EditValues{settingValue(settings.maxStatValue), settingValue(settings.defaultArmour)};
}

// An edit that sets one value: `value` into the member `field` of a change.
SoldierEdit setting(std::optional<int> SoldierChange::*field, int value) {
    // The optional fields start empty, so the edit carries just the one value filled in below.
    SoldierEdit edit;
    edit.*field = value;
    return edit;
}

SoldierEdit raiseMsSkill(EditValues values) {
    return setting(&SoldierChange::msSkill, values.maxStat);
}

SoldierEdit raiseMsStrength(EditValues values) {
    return setting(&SoldierChange::msStrength, values.maxStat);
}

SoldierEdit bestCourage() {
    return setting(&SoldierChange::courage, 0);
}

SoldierEdit raisePrimaryStats(EditValues values) {
    return setting(&SoldierChange::primaryStats, values.maxStat);
}

SoldierEdit nextRank(const SoldierValues& soldier) {
    const int next = soldier.rank + 1;
    return setting(&SoldierChange::rank, next > kHighestRank ? 0 : next);
}

SoldierEdit clearWoundRecovery() {
    return setting(&SoldierChange::woundRecovery, 0);
}

SoldierEdit nextArmour(const SoldierValues& soldier) {
    const int next = soldier.armour + 1;
    return setting(&SoldierChange::armour, next > kHighestArmour ? 0 : next);
}

SoldierEdit reviveEdit() {
    return setting(&SoldierChange::rank, 0);
}

SoldierEdit maximiseEdit(EditValues values) {
    SoldierEdit edit;
    edit.msSkill = values.maxStat;
    edit.msStrength = values.maxStat;
    edit.primaryStats = values.maxStat;
    edit.rank = kHighestRank;
    edit.woundRecovery = 0;
    // Courage counts downwards, 0 being the best, so maxStat would make it worse.
    edit.courage = 0;
    edit.armour = values.armour;
    return edit;
}

// Builds a fresh edit on each call and changes nothing, so the editor can call it once as a test
// and again for the value. An empty result lets its key chain go on to "Y", "Z" and a running
// pass.
std::optional<SoldierEdit> singleValueEdit(std::string_view key, const SoldierValues& soldier,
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

}  // namespace vantor
