// Edit mode through the keyboard: the facility question, the marker and name, the cursor,
// adding and removing.

#include "base_editor_fixture.hpp"
#include "support/golden_screen.hpp"

namespace vantor::test {
namespace {

using EditMode = BaseEditorTest;

// Counts over the whole screen, so a cursor left behind on an earlier cell is found wherever it
// stands. Screen cells hold code page 437 values, where 219 is the full block that text() gives
// back as "█".
int cursorsOnScreen(const Screen& screen) {
    int count = 0;
    for (const Cell& cell : screen.cells) count += cell.glyph == 219 ? 1 : 0;
    return count;
}

// The marker and name of the facility chosen, the help bar, the arrows and the cursor on cell 1.
TEST_F(EditMode, ShowsMarkerNameHelpBarArrowsAndCursor) {
    writeBases({named("Atlantis")});
    chooseBase(1);
    editWith(5);
    EXPECT_FALSE(run());
    // Compares the whole screen with the stored one; an empty result means no difference, and
    // otherwise the text describes it in the failure message.
    const std::string diff = test::goldenScreenDiff(h().screen(), "edit_mode.de");
    EXPECT_TRUE(diff.empty()) << diff;
    EXPECT_EQ(beeps(), 0);
}

// Codes run from 0 to 16 and form a ring: one step up from 16 gives 0, and one step down from 0
// gives 16.
TEST_F(EditMode, PlusAndMinusStepThroughTheCodesAndWrap) {
    struct Case {
        int start;
        const char* keys;
        int code;
        const char* name;  // the 19 characters on row 1
    };
    // The last case goes back and forth: 8, 9, 8, 9, 8, 9. The second also checks the padding,
    // since "U-Boot-Box" is shorter than the "Luftschleuse" it replaces and must wipe its last
    // letters.
    const Case cases[] = {
        {16, "+", 0, "Luftschleuse       "},
        {0, "-", 16, "U-Boot-Box         "},
        {3, "++", 5, "Langstrecken-Sonar "},
        {8, "+-+-+", 9, "Gauss. Verteidigung"},
    };
    for (const Case& c : cases) {
        reset();
        writeBases({named("Atlantis")});
        chooseBase(1);
        editWith(c.start);
        type(c.keys);
        EXPECT_FALSE(run());
        // The legend lists code n on row n + 3. Checking all 17 rows shows that the marker has
        // moved and was not merely drawn a second time.
        for (int code = 0; code <= 16; ++code) {
            EXPECT_EQ(h().text(code + 3, 54, 1), code == c.code ? "»" : " ")
                << c.start << c.keys << " row of code " << code;
        }
        EXPECT_EQ(h().text(1, 10, 19), c.name) << c.start << c.keys;
        // Each case here ends on a code other than its start, so this checks that the row the
        // marker left is back in normal colour.
        EXPECT_EQ(h().colours(c.start + 3, 54), c.start == c.code ? kLightRed : kNormal);
        EXPECT_EQ(beeps(), 0);
    }
}

// Left and right move through the cells in number order, across row ends; up and down move by six.
// A step that would leave cells 1 to 36 is refused with one beep and the cursor stays.
TEST_F(EditMode, CursorKeysWrapBetweenRowsAndBeepAtTheEdges) {
    using keys::kDown, keys::kLeft, keys::kRight, keys::kUp;
    struct Step {
        unsigned char key;
        int times;
    };
    // cell is where the cursor must end and beeps the number of refused steps on the way.
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int cell;
        int beeps;
    };
    // To trace the case on cell 36: five steps down lead from 1 to 31, five to the right reach 36,
    // and the last two beep. On cell 33, two right and five down lead from 1 to 33, and the sixth
    // step down beeps.
    const std::vector<Case> cases = {
        {"right from cell 6 to cell 7", {{kRight, 6}}, 7, 0},
        {"left from cell 7 to cell 6", {{kRight, 6}, {kLeft, 1}}, 6, 0},
        {"up on cell 3 stays", {{kRight, 2}, {kUp, 1}}, 3, 1},
        {"down on cell 33 stays", {{kRight, 2}, {kDown, 6}}, 33, 1},
        {"right on cell 36 stays", {{kDown, 5}, {kRight, 7}}, 36, 2},
        {"left on cell 1 stays", {{kLeft, 2}}, 1, 2},
        {"down and up again", {{kDown, 3}, {kUp, 2}, {kRight, 1}}, 8, 0},
    };
    for (const Case& c : cases) {
        reset();
        writeBases({named("Atlantis")});
        chooseBase(1);
        editWith(2);
        for (const Step& s : c.steps) arrow(s.key, s.times);
        EXPECT_FALSE(run());
        const CellPos at = cellPos(c.cell);
        // The cursor takes the first of a cell's three characters, the blank before a code of one
        // or two digits, so the value stays readable beside it.
        EXPECT_EQ(h().text(at.row, at.column, 1), "█") << c.name;
        EXPECT_EQ(h().colours(at.row, at.column), kCyan) << c.name;
        EXPECT_EQ(cursorsOnScreen(h().screen()), 1) << c.name;
        EXPECT_EQ(beeps(), c.beeps) << c.name;
        // Where the cursor stood before, its blank is normal text again.
        if (c.cell != 1) {
            // Row 4, column 7 is cell 1, where edit mode starts. The case that ends there is left
            // out because the cursor still stands on it.
            EXPECT_EQ(h().colours(4, 7), kNormal) << c.name;
        }
    }
}

// The facility already on cell 3 gives SPACE something to remove that was in the file and not
// added in this session.
TEST_F(EditMode, ReturnAddsSpaceRemovesAndEditModeGoesOnAtTheSameCell) {
    BaseSample base = named("Atlantis");
    base.place(3, 7, 0);
    writeBases({base});
    chooseBase(1);
    editWith(4);
    placeAt(2);  // sonar on cell 2: one more day
    EXPECT_FALSE(run());
    EXPECT_EQ(codeText(2), "█4 ");
    EXPECT_EQ(daysText(2), " 1 ");
    // One column to the right of the cursor, so that the digit's colour is read and not the
    // cursor's.
    EXPECT_EQ(h().colours(cellPos(2).row, cellPos(2).column + 1), kRed);
    EXPECT_EQ(h().colours(cellPos(2).row + 1, cellPos(2).column + 1), kBrown);
    // Code 4 is listed on row 7.
    EXPECT_EQ(h().text(7, 54, 1), "»");  // still in edit mode with the sonar selected
    EXPECT_EQ(h().text(23, 3, 22), "SPACE=Anlage entfernen");
    EXPECT_EQ(h().text(2, 6, 8), "Atlantis");
    EXPECT_EQ(h().colours(2, 6), kNormal);  // the redraw starts from normal text
    EXPECT_EQ(h().colours(3, 6), kNormal);
    EXPECT_EQ(beeps(), 0);

    // RETURN on a cell that is not empty: beep, nothing changes.
    const Screen added = h().screen();
    // Cell 2 now holds the sonar placed a moment ago, and the cursor has not moved, so a second
    // RETURN meets an occupied cell.
    enter();
    EXPECT_FALSE(run());
    EXPECT_EQ(beeps(), 1);
    EXPECT_EQ(h().screen().cells, added.cells);

    // SPACE removes the sonar, SPACE again on the now empty cell leaves it empty, and the
    // store on cell 3 goes as well.
    type("  ");
    arrow(keys::kRight);
    type(" ");
    EXPECT_FALSE(run());
    EXPECT_EQ(codeText(2), " --");
    EXPECT_EQ(daysText(2), " --");
    EXPECT_EQ(codeText(3), "█--");
    EXPECT_EQ(daysText(3), " --");
    // The one beep is the refused RETURN, replayed in this run. Removing adds none, even on an
    // empty cell.
    EXPECT_EQ(beeps(), 1);
}

// A box takes the chosen cell, the one to its right and the two below them: from cell 5 these are
// 5, 6, 11 and 12. The grid shows 16 for each part.
TEST_F(EditMode, BoxCellsAllReadSixteenAndSpaceOnAnyPartClearsAll) {
    writeBases({named("Atlantis")});
    chooseBase(1);
    editWith(16);
    placeAt(5);
    EXPECT_FALSE(run());
    EXPECT_EQ(codeText(5), "█16");
    EXPECT_EQ(codeText(6), " 16");
    EXPECT_EQ(codeText(11), " 16");
    EXPECT_EQ(codeText(12), " 16");
    for (int cell : {5, 6, 11, 12}) EXPECT_EQ(daysText(cell), " 0 ") << cell;

    arrow(keys::kRight);  // cell 6: the box would leave the grid
    enter();
    arrow(keys::kDown);  // cell 12: bottom-right part of the box
    type(" ");
    EXPECT_FALSE(run());
    EXPECT_EQ(beeps(), 1);
    for (int cell : {5, 6, 11, 12}) {
        // Only the two dashes are compared, because the cursor on cell 12 replaces the blank
        // before them.
        EXPECT_EQ(h().text(cellPos(cell).row, cellPos(cell).column + 1, 2), "--") << cell;
        EXPECT_EQ(daysText(cell), " --") << cell;
    }
    EXPECT_EQ(h().text(cellPos(12).row, cellPos(12).column, 1), "█");
}

// An answer that is not a whole number is refused, not rounded: 2.5 does not select facility 2.
// The editor then returns to command mode without asking again.
TEST_F(EditMode, TheQuestionRefusesCodesOutsideZeroToSixteen) {
    for (const char* answer : {"17", "-1", "2.5", "1e3"}) {
        reset();
        writeBases({named("Atlantis")});
        chooseBase(1);
        type("a");
        enterText(answer);
        // Had the answer been accepted, this RETURN would place a facility on cell 1. The dashes
        // there and the single beep show that it did nothing.
        enter();  // RETURN is no edit-mode key in command mode
        EXPECT_FALSE(run());
        EXPECT_EQ(beeps(), 1) << answer;
        EXPECT_EQ(h().text(23, 1, 21), "║ Anlage hinzufügen ║") << answer;
        EXPECT_EQ(cursorsOnScreen(h().screen()), 0) << answer;
        EXPECT_EQ(h().text(4, 7, 3), " --") << answer;
    }
}

TEST_F(EditMode, TheQuestionStandsInTheMessageBoxAndAnEmptyAnswerSelectsTheAirlock) {
    writeBases({named("Atlantis")});
    chooseBase(1);
    type("a");
    EXPECT_FALSE(run());
    // The row has 80 columns: two corners and 76 line glyphs make the 78 of the box, and two
    // blanks follow.
    EXPECT_EQ(
        h().row(22), "╔" + [] {
            std::string s;
            for (int i = 0; i < 76; ++i) s += "═";
            return s;
        }() + "╗  ");
    EXPECT_EQ(h().text(23, 1, 34), "║Welche Anlage hinzufügen (0-16)? ");
    EXPECT_EQ(h().text(23, 78, 1), "║");

    // RETURN alone gives an empty answer, which counts as 0 and is accepted without a beep.
    enter();
    EXPECT_FALSE(run());
    EXPECT_EQ(h().text(3, 54, 1), "»");
    EXPECT_EQ(h().text(1, 10, 19), "Luftschleuse       ");
    EXPECT_EQ(beeps(), 0);
}

// Leaving edit mode ends only the selection: the facility placed stays in the layout, but the
// cursor's cell is not remembered for the next time.
TEST_F(EditMode, EscKeepsTheChangesAndANewQuestionStartsOnCellOne) {
    writeBases({named("Atlantis")});
    chooseBase(1);
    editWith(1);
    arrow(keys::kDown, 2);
    enter();  // quarters on cell 13
    escape();
    EXPECT_FALSE(run());
    EXPECT_EQ(codeText(13), " 1 ");
    EXPECT_EQ(h().text(23, 1, 21), "║ Anlage hinzufügen ║");
    EXPECT_EQ(h().text(1, 1, 30), std::string(30, ' '));
    EXPECT_EQ(h().text(3, 54, 1), " ");
    EXPECT_EQ(h().text(5, 1, 5), "     ");
    EXPECT_EQ(cursorsOnScreen(h().screen()), 0);

    // The cursor must be back on cell 1, not on 13 where the last edit ended, and the marker on
    // row 5, which lists code 2.
    editWith(2);
    EXPECT_FALSE(run());
    EXPECT_EQ(h().text(4, 7, 1), "█");
    EXPECT_EQ(h().text(5, 54, 1), "»");
    EXPECT_EQ(codeText(13), " 1 ");
    // Two rounds of edit mode without a save leave the file as it was written.
    EXPECT_EQ(file(), original);
}

}  // namespace
}  // namespace vantor::test
