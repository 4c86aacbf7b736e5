/*
 * Paging through the soldier list is checked by the name left on the screen and the number of
 * beeps, over files that differ in their empty slots and in how the list ends. A table of short
 * key scripts is run for each file, with a new session per script, so neither position nor beeps
 * carry over. The stepping functions are also tested on a bare position. The last tests cover a
 * list with no soldier to show, where a message waits for SPACE in place of the soldier screen.
 */
#include "soldiers/soldier_list.hpp"

#include "soldier_fixture.hpp"

namespace vantor::test {
namespace {

// Keys written as letters: R and L the arrows, U the up arrow, D page down.
void press(SoldierSession& t, std::string_view script) {
    // A letter outside these four presses nothing and raises no error, so a mistyped script shows
    // up only through its expected name or beeps.
    for (char k : script) {
        if (k == 'R') t.right();
        if (k == 'L') t.left();
        if (k == 'U') t.h.keys.pressExtended(keys::kUp);
        if (k == 'D') t.h.keys.pressExtended(keys::kPageDown);
    }
}

struct Step {
    const char* keys;
    const char* shown;
    // Counted over the whole script, not just for its last key.
    int beeps;
};

// Runs each script on a fresh copy of `bytes` and checks the soldier shown, the beeps, and
// that paging leaves the file as it was.
void expectPaging(const std::string& bytes, std::initializer_list<Step> steps,
                  const char* fileName) {
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(fileName) + ", keys \"" + s.keys + "\"");
        SoldierSession t;
        t.writeFile(bytes);
        press(t, s.keys);
        // Without ESC the keys would run out and run() would return false.
        t.escape();
        ASSERT_TRUE(t.run());
        EXPECT_EQ(t.shownName(), s.shown);
        EXPECT_EQ(t.h.keys.beeps(), s.beeps);
        EXPECT_EQ(t.file(), bytes);
    }
}

TEST(SoldierPaging, EmptySlotsArePassedOverAndEveryEndKindTurnsBack) {
    // The soldiers are records 1, 3 and 6, so the steps between them pass over one empty slot and
    // then two in a row, and the first screen has to skip one as well.
    const std::string front =
        soldierFileBytes({emptySlot(), alive("Anna"), emptySlot(), dead("Bert"), emptySlot(),
                          emptySlot(), alive("Carl")});
    const std::string dora = soldierRecordBytes(alive("Dora"));
    ListEnds ends = endsOfTheList();
    // Bytes 8 to 13 tell an empty slot or an end marker from a soldier. The 20-byte piece still
    // holds them all, the 10-byte piece stops after byte 9; both must count as the end.
    ends.insert(ends.end(), {
                                {"record cut after byte 13", dora.substr(0, 20)},
                                {"record cut before byte 13", dora.substr(0, 10)},
                            });
    for (const auto& [what, end] : ends) {
        // A step refused at the end does not move the position: in "RRRL" the third R beeps on
        // Carl, and one L then reaches Bert. With "RRRRR" two steps succeed and three beep. The up
        // arrow and page down do nothing, not even beep.
        expectPaging(front + end,
                     {
                         {"", "Anna", 0},
                         {"R", "Bert", 0},
                         {"RR", "Carl", 0},
                         {"RRR", "Carl", 1},
                         {"RRRRR", "Carl", 3},
                         {"RRRL", "Bert", 1},
                         {"RRRLL", "Anna", 1},
                         {"RL", "Anna", 0},
                         {"UD", "Anna", 0},
                     },
                     what);
    }
}

TEST(SoldierPaging, TheFrontOfTheFileIsNeverPassed) {
    // The left arrow on the record at byte 0 beeps and keeps it.
    expectPaging(soldierFileBytes({alive("Anna"), alive("Bert")}),
                 {{"L", "Anna", 1}, {"RLL", "Anna", 1}, {"RL", "Anna", 0}, {"LR", "Bert", 1}},
                 "soldier at byte 0");
    // Passing backwards over empty slots at the front beeps and shows the first soldier.
    expectPaging(soldierFileBytes({emptySlot(), emptySlot(), alive("Anna"), alive("Bert")}),
                 {{"L", "Anna", 1}, {"RLL", "Anna", 1}, {"LR", "Bert", 1}},
                 "empty slots at the front");
}

TEST(SoldierPaging, EmptySlotsBeforeTheEndLeaveTheLastSoldierShown) {
    // Anna is both first and last here, so "RL" beeps twice: R finds only empty slots up to the
    // end, and L is already at the front.
    expectPaging(soldierFileBytes({alive("Anna"), emptySlot(), emptySlot()}),
                 {{"R", "Anna", 1}, {"RR", "Anna", 2}, {"RL", "Anna", 2}},
                 "empty slots after the last soldier");
}

// stepBackward returns true only when the position was already at 0 and could not move; the step
// from 1 to 0 still returns false. The index therefore never becomes negative.
TEST(SoldierPaging, StepsMoveOnePlaceAndNeverBeforeTheFirst) {
    ListPosition p;
    stepForward(p);
    EXPECT_EQ(p.index, 1);
    EXPECT_EQ(p.browseDirection, BrowseDirection::forward);
    EXPECT_FALSE(stepBackward(p));
    EXPECT_EQ(p.index, 0);
    EXPECT_EQ(p.browseDirection, BrowseDirection::backward);
    EXPECT_TRUE(stepBackward(p));
    EXPECT_EQ(p.index, 0);
}

// Files without any soldier before the end of their list.
TEST(SoldierPaging, AFileWithoutASoldierSaysSoAndWaitsForSpace) {
    // Where Anna follows an end marker or a nameless record she must stay unseen, because the list
    // is over before her. A record of 69 bytes is one short of the 70 needed and does not count.
    const std::pair<const char*, std::string> files[] = {
        {"empty", ""},
        {"shorter than a record", soldierRecordBytes(alive("Anna")).substr(0, 69)},
        {"only empty slots", soldierFileBytes({emptySlot(), emptySlot()})},
        {"empty slots, then the end marker",
         soldierFileBytes({emptySlot(), endMarker(), alive("Anna")})},
        {"end marker first", soldierFileBytes({endMarker(), alive("Anna")})},
        {"nameless first", soldierFileBytes({nameless(), alive("Anna")})},
        {"empty slot, then a short record",
         soldierFileBytes({emptySlot()}) + soldierRecordBytes(alive("Anna")).substr(0, 50)},
    };
    for (const auto& [what, bytes] : files) {
        SCOPED_TRACE(what);
        // A pass still switched on from an earlier entry must be cleared too, or it would start by
        // itself once the file holds soldiers.
        for (bool passWasOn : {false, true}) {
            SoldierSession t;
            t.autoPassActive = passWasOn;
            t.writeFile(bytes);
            t.type("x");
            t.h.keys.pressExtended(keys::kRight);
            t.escape();
            t.type(" ");
            ASSERT_TRUE(t.run());  // SPACE ends it; the other keys are not taken
            // If ESC had ended the message, the space would still be waiting in the script.
            EXPECT_TRUE(t.h.keys.scriptDone());
            EXPECT_EQ(trimmed(t.h.row(1)),
                      "Keine Soldaten in SOLDIER.DAT gefunden (weiter mit SPACE)");
            // Row 2 carries the name on the soldier screen, so a blank row shows that no soldier
            // was drawn.
            EXPECT_EQ(trimmed(t.h.row(2)), "");
            EXPECT_EQ(t.file(), bytes);
            EXPECT_FALSE(t.autoPassActive);
        }
    }
}

// No file is written beforehand: the editor creates it on entry, and the new file of zero bytes
// gives the same message as an empty list.
TEST(SoldierPaging, AMissingFileIsCreatedEmptyAndHoldsNoSoldier) {
    SoldierSession t;
    t.type(" ");
    ASSERT_TRUE(t.run());
    EXPECT_EQ(trimmed(t.h.row(1)), "Keine Soldaten in SOLDIER.DAT gefunden (weiter mit SPACE)");
    EXPECT_TRUE(t.h.game.exists(kSlot, "SOLDIER.DAT"));
    EXPECT_EQ(t.file(), "");
}

}  // namespace
}  // namespace vantor::test
