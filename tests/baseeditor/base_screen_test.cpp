// Entering the base editor: the base list and its question, the base screen with its grid,
// legend and command bar, and files without a base.

#include "base_editor_fixture.hpp"
#include "support/golden_screen.hpp"

namespace vantor::test {
namespace {

using BaseScreen = BaseEditorTest;

TEST_F(BaseScreen, ListsTheBasesInUseAndAsksOnTheRowAfterAnEmptyOne) {
    std::vector<BaseSample> bases;
    for (int n = 1; n <= 8; ++n) bases.push_back(named("Basis " + std::to_string(n)));
    bases[7].name = "Poseidon-Station";  // 16 bytes, no NUL
    writeBases(bases);
    EXPECT_FALSE(run());
    EXPECT_EQ(h().row(1), "  X-COM TERROR FROM THE DEEP     BASE EDITOR" + std::string(36, ' '));
    for (int row = 2; row <= 5; ++row) EXPECT_EQ(h().row(row), std::string(80, ' ')) << row;
    for (int n = 1; n <= 7; ++n) {
        // The name's trailing NUL bytes show as blanks.
        EXPECT_EQ(h().text(n + 5, 1, 40), std::string(14, ' ') + " " + std::to_string(n) +
                                              "  = Basis " + std::to_string(n) +
                                              std::string(9 + 4, ' '))
            << "row " << n + 5;
    }
    EXPECT_EQ(h().text(13, 1, 40), std::string(14, ' ') + " 8  = Poseidon-Station" + "    ");
    EXPECT_EQ(h().row(14), std::string(80, ' '));
    EXPECT_EQ(h().text(15, 1, 40), "    Welche Basis soll editiert werden ? ");
    EXPECT_EQ(h().screen().cursorRow, 15);
    EXPECT_EQ(h().screen().cursorColumn, 41);
    EXPECT_EQ(h().colours(6, 16), kNormal);
}

TEST_F(BaseScreen, RefusesNumbersThatNameNoBaseWithABeepAndTheListAgain) {
    writeBases({named("Alpha"), named("Beta")});
    for (const char* answer : {"0", "3", "-1", "1.5", "", "abc"}) enterText(answer);
    type("7");  // typed into the list shown again, not yet entered
    EXPECT_FALSE(run());
    EXPECT_EQ(beeps(), 6);
    EXPECT_EQ(h().text(6, 15, 10), " 1  = Alph");
    EXPECT_EQ(h().text(9, 1, 41), "    Welche Basis soll editiert werden ? 7");
    EXPECT_EQ(file(), original);
}

TEST_F(BaseScreen, ListNumbersAddressTheBasesInUseInFileOrder) {
    // Record 2 is not in use, so base number 2 is record 3; the unused record's layout is
    // never shown.
    BaseSample unused = named("");
    unused.place(1, 5, 5);
    BaseSample third = named("Triton");
    third.place(1, 0, 0).place(2, 7, 3);
    writeBases({named("Atlantis"), unused, third});
    chooseBase(2);
    EXPECT_FALSE(run());
    EXPECT_EQ(h().text(2, 1, 21), "     Triton          ");
    EXPECT_EQ(codeText(1), " 0 ");
    EXPECT_EQ(codeText(2), " 7 ");
    EXPECT_EQ(daysText(2), " 3 ");
}

// Codes red, days brown, all else light grey; in the bar only the key letters are red. Values
// of 100 and more reach the cell's right border.
TEST_F(BaseScreen, DrawsTheGridLegendCellsAndCommandBar) {
    BaseSample base = named("Atlantis");
    base.place(1, 0, 0)
        .place(2, 16, 0)
        .place(3, 17, 0)
        .place(8, 18, 0)
        .place(9, 19, 12)
        .place(7, 100, 200)
        .place(36, 15, 1)
        .place(35, 255, 4);
    writeBases({base});
    chooseBase(1);
    EXPECT_FALSE(run());
    const std::string diff = test::goldenScreenDiff(h().screen(), "base_screen.de");
    EXPECT_TRUE(diff.empty()) << diff;

    EXPECT_EQ(beeps(), 0);
}

// A DOS file's byte 254 is a code like any other the tables do not know: shown by its number
// and removed by SPACE, as ever; only a savegame that marks unknown facilities shows ??.
TEST_F(BaseScreen, ADosCodeOf254IsShownByItsNumberAndRemovedLikeAnyOther) {
    BaseSample base = named("Atlantis");
    base.place(1, 0, 0).place(3, kUnknownFacilityCode, 7);
    writeBases({base});
    chooseBase(1);
    EXPECT_FALSE(run());
    EXPECT_EQ(h().text(cellPos(3).row, cellPos(3).column, 4), " 254");
    EXPECT_EQ(daysText(3), " 7 ");
    editWith(1);
    arrow(keys::kRight, 2);
    press(" ");
    EXPECT_FALSE(run());
    EXPECT_EQ(h().text(cellPos(3).row, cellPos(3).column + 1, 2), "--");  // the cursor before
    EXPECT_EQ(beeps(), 0);
}

TEST_F(BaseScreen, WithoutABaseInUseSaysSoAndReturnsAfterSpace) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // A file whose first record is cut short holds no whole base.
    std::string cut = baseRecordBytes(named("Atlantis")).substr(0, 250);
    const Case cases[] = {
        {"every record unused", baseFileBytes({named(""), named("")})},
        {"file shorter than one record", cut},
        {"empty file", ""},
    };
    for (const Case& c : cases) {
        reset();
        writeFile(c.bytes);
        type("1x ");  // neither "1" nor "x" ends the message
        EXPECT_TRUE(run()) << c.name;
        EXPECT_EQ(h().text(1, 1, 44), "  X-COM TERROR FROM THE DEEP     BASE EDITOR") << c.name;
        EXPECT_EQ(h().row(2), std::string(80, ' ')) << c.name;
        EXPECT_EQ(h().text(3, 1, 63),
                  "In diesem Savedgame gibt es keine Basis !  (weiter mit SPACE)  ")
            << c.name;
        EXPECT_TRUE(h().keys.scriptDone()) << c.name;
        EXPECT_EQ(beeps(), 0) << c.name;
        EXPECT_EQ(file(), c.bytes) << c.name;
    }
}

TEST_F(BaseScreen, AMissingFileIsCreatedEmptyAndNothingIsWritten) {
    type(" ");
    EXPECT_TRUE(run());
    EXPECT_TRUE(h().game.exists(kSlot, "BASE.DAT"));
    EXPECT_EQ(file(), "");
}

TEST_F(BaseScreen, CommandModeIgnoresUnknownKeys) {
    writeBases({named("Atlantis")});
    chooseBase(1);
    EXPECT_FALSE(run());
    const Screen commandMode = h().screen();

    type("xq9+- ");
    enter();
    arrow(keys::kUp);
    EXPECT_FALSE(run());
    EXPECT_TRUE(h().keys.scriptDone());
    EXPECT_EQ(h().screen().cells, commandMode.cells);
    EXPECT_EQ(beeps(), 0);
    EXPECT_EQ(file(), original);
}

}  // namespace
}  // namespace vantor::test
