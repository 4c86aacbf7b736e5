#pragma once
// SOLDIER.DAT: records of 70 bytes, the first at byte 0, no header; the number of records is
// stored nowhere. This file holds where every field of a record lies.

#include <cstdint>

#include "records/field_span.hpp"

namespace vantor {

inline constexpr char kSoldierFile[] = "SOLDIER.DAT";
inline constexpr std::int64_t kSoldierRecordSize = 70;

namespace soldier_fields {
inline constexpr FieldSpan msTraining{2, 1};        // 1: in M.S. training
inline constexpr FieldSpan statusWord1{8, 2};       // used by the slot tests only
inline constexpr FieldSpan rank{10, 2};             // code in byte 10, 0 in byte 11
inline constexpr FieldSpan statusWord2{12, 2};      // used by the slot tests only
inline constexpr FieldSpan woundRecovery{16, 1};
inline constexpr FieldSpan timeUnits{26, 1};
inline constexpr FieldSpan health{27, 1};
inline constexpr FieldSpan stamina{28, 1};
inline constexpr FieldSpan throwingAccuracy{29, 1};
inline constexpr FieldSpan armour{30, 1};
inline constexpr FieldSpan firingAccuracy{33, 1};
inline constexpr FieldSpan strength{34, 1};
inline constexpr FieldSpan soldierName{35, 21};     // ends at the first byte 0
inline constexpr FieldSpan courage{64, 1};          // 0 is the best value
inline constexpr FieldSpan msSkill{65, 1};
inline constexpr FieldSpan msStrength{67, 1};
inline constexpr FieldSpan reactions{69, 1};
}  // namespace soldier_fields

}  // namespace vantor
