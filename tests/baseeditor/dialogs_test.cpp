// Clear all, save, copy and the exit check, each checked on the screen and on the whole file.

#include "base_editor_fixture.hpp"

namespace vantor::test {
namespace {

using Dialogs = BaseEditorTest;

// The glyph is a string, not a char, because a box-drawing character takes several bytes in UTF-8
// and std::string(count, char) cannot repeat it.
std::string repeated(std::string_view glyph, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += glyph;
    return out;
}

// A message box is 78 columns wide: two corners and 76 glyphs between them. It takes rows 22 to
// 24, and the tests read all 78 columns so that the padding and right border are checked along
// with the text.
const std::string kBoxTop = "╔" + repeated("═", 76) + "╗";
const std::string kBoxMiddle = "║" + std::string(76, ' ') + "║";
const std::string kBoxBottom = "╚" + repeated("═", 76) + "╝";

// The airlock on cell 1 lets the tests leave the editor. Codes 16 to 19 on cells 8, 9, 14 and 15
// form one box, two cells wide and two high. Cell 3 stays free, since several tests add a sonar
// there.
BaseSample atlantis() {
    BaseSample base = named("Atlantis");
    base.place(1, 0, 0).place(2, 1, 0).place(8, 16, 0).place(9, 17, 0).place(14, 18, 0).place(
        15, 19, 0);
    return base;
}

// Its airlock is on cell 36 and its filler differs from the unused record's, so a layout or record
// written to the wrong place changes the file's bytes and fails the comparison.
BaseSample triton() {
    BaseSample base = named("Triton");
    base.place(36, 0, 0).place(35, 3, 4);
    base.filler = 0x3C;
    return base;
}

// The empty name is what marks the record as not in use. It still takes a place in the file, so
// the bases after it have a list number lower than their record number.
BaseSample unusedRecord() {
    BaseSample base = named("");
    base.place(1, 2, 2);  // an unused record keeps whatever it holds
    base.filler = 0x77;
    return base;
}

// Atlantis's layout with a sonar added on cell 3, as edit mode leaves it.
BaseSample withSonarOnCell3(BaseSample base) {
    // The third argument is the day count: adding facility 4 in edit mode leaves 1 day, and the
    // file comparison covers that byte too.
    base.place(3, 4, 1);
    return base;
}

// What a record should hold after a save or copy: the source's cells, but the target's own name
// and filler. Both samples are left unchanged, as the target is taken by value.
BaseSample withLayoutOf(BaseSample target, const BaseSample& source) {
    target.cells = source.cells;
    return target;
}

// Keys pile up from stage to stage and each run() replays them all, so the later checks also cover
// the earlier answers. At the end the file must still equal the one written, since "J" here clears
// the grid without saving.
TEST_F(Dialogs, ClearAllAsksAndEmptiesTheLayoutInMemoryOnly) {
    writeBases({atlantis()});
    chooseBase(1);
    EXPECT_FALSE(run());
    // A copy is kept because the next run() replaces the harness and its screen.
    const Screen commandMode = h().screen();

    type("l");
    EXPECT_FALSE(run());
    EXPECT_EQ(h().text(22, 1, 78), kBoxTop);
    EXPECT_EQ(h().text(23, 1, 78),
              "║ Alle Anlagen dieser Basis löschen ? J / N" + std::string(34, ' ') + "║");
    EXPECT_EQ(h().text(24, 1, 78), kBoxBottom);
    EXPECT_EQ(h().colours(23, 39), kRed);
    EXPECT_EQ(h().colours(23, 43), kRed);
    for (int column : {3, 38, 40, 41, 42, 44}) EXPECT_EQ(h().colours(23, column), kNormal);

    // Both ways of saying no, "N" and ESC, must put back the command screen cell for cell, with
    // nothing left of the box.
    type("xN");  // "x" is ignored, "N" answers no
    EXPECT_FALSE(run());
    EXPECT_EQ(h().screen().cells, commandMode.cells);
    type("l");
    escape();
    EXPECT_FALSE(run());
    EXPECT_EQ(h().screen().cells, commandMode.cells);

    type("Lj");
    EXPECT_FALSE(run());
    for (int cell = 1; cell <= 36; ++cell) {
        EXPECT_EQ(codeText(cell), " --") << cell;
        EXPECT_EQ(daysText(cell), " --") << cell;
    }
    EXPECT_EQ(h().text(23, 1, 21), "║ Anlage hinzufügen ║");
    EXPECT_EQ(beeps(), 0);
    EXPECT_EQ(file(), original);
}

// The edit, the question, the confirmation and the return to the main menu are checked in turn.
// The file is compared as a whole, so a change to another record, or to the name or filler of this
// one, would fail.
TEST_F(Dialogs, SaveWritesOnlyTheLayoutOfTheChosenBase) {
    // Record 2 is unused, so base number 2 is record 3.
    writeBases({atlantis(), unusedRecord(), triton(), named("Nereus")});
    chooseBase(2);
    editWith(4);
    placeAt(3);
    escape();
    type("s");
    EXPECT_FALSE(run());
    EXPECT_EQ(h().text(22, 1, 78), kBoxTop);
    EXPECT_EQ(h().text(23, 1, 78),
              "║ Soll diese Basis gespeichert werden ? J / N" + std::string(32, ' ') + "║");
    EXPECT_EQ(h().colours(23, 3), kNormal);
    EXPECT_EQ(h().colours(23, 40), kNormal);
    EXPECT_EQ(h().colours(23, 41), kRed);
    EXPECT_EQ(h().colours(23, 45), kRed);

    type("xJ");
    EXPECT_FALSE(run());
    EXPECT_EQ(h().text(23, 1, 78),
              "║ Basis wurde gespeichert (weiter mit SPACE)" + std::string(33, ' ') + "║");
    // The confirmation's text ends in column 44, so this also checks that blanks after it are red.
    for (int column = 3; column <= 53; ++column) EXPECT_EQ(h().colours(23, column), kRed);
    const std::string saved =
        baseFileBytes({atlantis(), unusedRecord(), withSonarOnCell3(triton()), named("Nereus")});
    // Checked while the confirmation still waits for SPACE: the file must already hold the new
    // layout by then.
    EXPECT_EQ(file(), saved);

    type("j ");  // only SPACE ends the confirmation
    EXPECT_FALSE(run());
    EXPECT_EQ(h().text(23, 1, 21), "║ Anlage hinzufügen ║");
    EXPECT_EQ(h().colours(23, 4), kNormal);
    EXPECT_EQ(codeText(3), " 4 ");
    // Triton's airlock on cell 36 is what lets this ESC through; without one the editor would
    // refuse to close.
    leave();
    EXPECT_TRUE(run());
    EXPECT_EQ(file(), saved);
    EXPECT_EQ(beeps(), 0);
}

// Each answer gets its own session, as reset() drops both the keys and the file of the one before.
TEST_F(Dialogs, SaveAnsweredNoOrEscWritesNothing) {
    for (const std::string& no :
         {std::string("n"), std::string("N"), std::string(1, keys::kEscape)}) {
        reset();
        writeBases({atlantis(), triton()});
        chooseBase(1);
        editWith(4);
        placeAt(3);
        escape();
        type("s");
        press(no);
        leave();
        EXPECT_TRUE(run());
        EXPECT_EQ(file(), original);
        // The editor has returned by now, but its last screen can still be read, and cell 3 lies
        // well above the message box.
        EXPECT_EQ(codeText(3), " 4 ");  // the change stays in memory
    }
}

// The copy takes the layout in memory, unsaved sonar included, while the open base's own record
// stays as it was. Digit 3 means the third base in use, Nereus, which is record 4 because record 2
// is unused.
TEST_F(Dialogs, CopyToOneBaseWritesOnlyThatRecord) {
    writeBases({atlantis(), unusedRecord(), triton(), named("Nereus")});
    chooseBase(1);
    editWith(4);
    placeAt(3);
    escape();
    type("b");
    EXPECT_FALSE(run());
    EXPECT_EQ(h().text(10, 10, 43), "╔" + repeated("═", 41) + "╗");
    EXPECT_EQ(h().text(11, 10, 43), "║  Diese Basis kopieren nach:             ║");
    EXPECT_EQ(h().text(12, 10, 43), "║" + std::string(41, ' ') + "║");
    EXPECT_EQ(h().text(13, 10, 43), "║   A - Allen anderen Basen               ║");
    EXPECT_EQ(h().text(14, 10, 43), "║   1 - Atlantis" + std::string(26, ' ') + "║");
    EXPECT_EQ(h().text(15, 10, 43), "║   2 - Triton" + std::string(28, ' ') + "║");
    EXPECT_EQ(h().text(16, 10, 43), "║   3 - Nereus" + std::string(28, ' ') + "║");
    // Base n is listed on row n + 13, so three bases end on row 16 and the rest of the box must be
    // blank. Row 22 is where the closing message appears later.
    for (int row = 17; row <= 22; ++row) {
        EXPECT_EQ(h().text(row, 10, 43), "║" + std::string(41, ' ') + "║") << row;
    }
    EXPECT_EQ(h().text(23, 10, 43), "╚" + repeated("═", 41) + "╝");
    EXPECT_EQ(h().colours(11, 13), kNormal);
    // Left of the box the grid frame and right of it the legend stay.
    EXPECT_EQ(h().text(10, 1, 9), "     │ --");
    // The box covers columns 10 to 52, so the command bar shows again from column 53, where the
    // first letter of "Basis" is hidden.
    EXPECT_EQ(h().text(23, 53, 26), "asis kopieren ║ ESC=Exit ║");
    EXPECT_EQ(h().text(3, 55, 24), "║ 0=Luftschleuse       ║");

    type("3");
    EXPECT_FALSE(run());
    EXPECT_EQ(h().text(22, 10, 43), "║  Kopie beendet (SPACE)" + std::string(18, ' ') + "║");
    EXPECT_EQ(h().colours(22, 12), kNormal);
    // Atlantis is expected without the sonar: only Nereus receives it, together with the rest of
    // the edited layout.
    const std::string copied =
        baseFileBytes({atlantis(), unusedRecord(), triton(),
                       withLayoutOf(named("Nereus"), withSonarOnCell3(atlantis()))});
    EXPECT_EQ(file(), copied);

    type(" ");
    leave();
    EXPECT_TRUE(run());
    EXPECT_EQ(file(), copied);
    EXPECT_EQ(beeps(), 0);
}

// The open base is a valid target too. Its edited layout goes to its own record, and the other
// base keeps its bytes.
TEST_F(Dialogs, CopyToItsOwnNumberIsASave) {
    writeBases({atlantis(), triton()});
    chooseBase(2);
    editWith(4);
    placeAt(3);
    escape();
    type("b2 ");
    leave();
    EXPECT_TRUE(run());
    EXPECT_EQ(file(), baseFileBytes({atlantis(), withSonarOnCell3(triton())}));
}

// With two bases, 3, 9, 0 and 8 name no target. They must leave the box open and unchanged,
// without a beep, just like the letter, the blank and the arrow key.
TEST_F(Dialogs, CopyIgnoresDigitsWithoutABaseAndEscCancels) {
    writeBases({atlantis(), triton()});
    chooseBase(1);
    type("b");
    EXPECT_FALSE(run());
    const Screen box = h().screen();
    type("3908 -x");
    press(keys::extended(keys::kDown));
    EXPECT_FALSE(run());
    EXPECT_EQ(h().screen().cells, box.cells);
    EXPECT_EQ(file(), original);

    escape();
    EXPECT_FALSE(run());
    EXPECT_EQ(h().text(23, 1, 21), "║ Anlage hinzufügen ║");
    // Row 11 holds the days of cells 13 to 18. Columns 12 to 14 belong to cell 14, a box part with
    // 0 days.
    EXPECT_EQ(h().text(11, 10, 5), " │ 0 ");  // the grid again where the box stood
    leave();
    EXPECT_TRUE(run());
    EXPECT_EQ(file(), original);
    EXPECT_EQ(beeps(), 0);
}

// An empty layout may be copied to every base even though the editor refuses to close without an
// airlock. The airlock added afterwards is not saved, so it must not show up in the file.
TEST_F(Dialogs, ClearCopyToAllAndLeaveWithoutSavingEmptiesEveryBaseInUse) {
    // Used records 1, 3 and 7; record 8 is cut short by the end of the file, so it is no base
    // and is never written; unused records keep their bytes.
    const std::vector<BaseSample> records = {atlantis(),     unusedRecord(), triton(),
                                             unusedRecord(), unusedRecord(), unusedRecord(),
                                             named("Nereus")};
    BaseSample cutShort = named("Kurz");
    cutShort.place(1, 0, 0);
    std::string bytes;
    for (const BaseSample& r : records) bytes += baseRecordBytes(r);
    // The cut leaves the name and the first cells of the layout in place, so the record looks like
    // a base in use and only its length rules it out.
    const std::string tail = baseRecordBytes(cutShort).substr(0, 230);
    writeFile(bytes + tail);

    chooseBase(1);
    type("lj");
    type("b");
    EXPECT_FALSE(run());
    EXPECT_EQ(h().text(16, 13, 22), " 3 - Nereus           ");
    // Row 17 would list a fourth base; it is blank because the cut record is left out.
    EXPECT_EQ(h().text(17, 11, 20), std::string(20, ' '));

    type("a");
    EXPECT_FALSE(run());
    EXPECT_EQ(h().text(22, 10, 43), "║  Kopieen beendet (SPACE)" + std::string(16, ' ') + "║");

    // Without an airlock the editor cannot be left; with a new one it can, unsaved.
    type(" ");
    // This ESC is refused with a beep, and the SPACE in leave() closes the refusal instead of the
    // reminder. The session therefore goes on in command mode.
    leave();
    editWith(0);
    placeAt(20);
    escape();
    leave();
    EXPECT_TRUE(run());
    EXPECT_EQ(beeps(), 1);
    std::string expected;
    for (std::size_t i = 0; i < records.size(); ++i) {
        // The index counts from 0, so 0, 2 and 6 are records 1, 3 and 7.
        const bool used = i == 0 || i == 2 || i == 6;
        expected += baseRecordBytes(used ? withLayoutOf(records[i], BaseSample{}) : records[i]);
    }
    EXPECT_EQ(file(), expected + tail);
}

// "All other bases" includes the open one, so with a single base the copy still writes the edited
// layout.
TEST_F(Dialogs, CopyToAllWithOneBaseSavesIt) {
    writeBases({atlantis()});
    chooseBase(1);
    editWith(4);
    placeAt(3);
    escape();
    type("bA ");
    leave();
    EXPECT_TRUE(run());
    EXPECT_EQ(file(), baseFileBytes({withSonarOnCell3(atlantis())}));
}

TEST_F(Dialogs, LeavingWithAnAirlockShowsTheReminderAndWaitsForSpace) {
    writeBases({atlantis()});
    chooseBase(1);
    escape();
    type("x");
    EXPECT_FALSE(run());
    EXPECT_EQ(h().text(22, 1, 78), kBoxTop);
    EXPECT_EQ(h().text(23, 1, 78),
              "║  WICHTIG !! alle Anlagen MÜSSEN miteinander verbunden sein !   (SPACE)" +
                  std::string(5, ' ') + "║");
    EXPECT_EQ(h().text(24, 1, 78), kBoxBottom);
    // The text runs exactly from column 4 to column 72; the blank before it keeps the normal
    // colour.
    for (int column = 4; column <= 72; ++column) EXPECT_EQ(h().colours(23, column), kRed);
    EXPECT_EQ(h().colours(23, 3), kNormal);
    EXPECT_EQ(beeps(), 0);

    type(" ");
    EXPECT_TRUE(run());
    EXPECT_TRUE(h().keys.scriptDone());
    EXPECT_EQ(file(), original);
}

// The check looks at the layout in memory, not at the file, which still has its airlock on cell 7.
TEST_F(Dialogs, LeavingWithoutAnAirlockIsRefusedUntilOneIsAdded) {
    // The box placed over cell 7 takes the airlock's place.
    BaseSample base = named("Atlantis");
    base.place(7, 0, 0).place(3, 2, 0);
    writeBases({base});
    chooseBase(1);
    // A box placed from cell 1 covers cells 1, 2, 7 and 8, the last two being one grid row lower.
    editWith(16);
    placeAt(1);
    escape();
    escape();
    type("x");
    EXPECT_FALSE(run());
    EXPECT_EQ(beeps(), 1);
    EXPECT_EQ(h().text(23, 1, 78), "║Es muß ein Hauptaufzug vorhanden sein !   (Weiter mit SPACE)" +
                                       std::string(16, ' ') + "║");
    for (int column = 2; column <= 61; ++column) EXPECT_EQ(h().colours(23, column), kRed);

    type(" ");
    EXPECT_FALSE(run());
    EXPECT_EQ(h().text(23, 1, 21), "║ Anlage hinzufügen ║");
    EXPECT_EQ(codeText(7), " 16");

    // The refusal repeats as long as no airlock is placed, which brings the count to two beeps.
    // Once cell 36 has one, the same ESC leads to the reminder and out, without a save.
    escape();  // refused again
    type(" ");
    editWith(0);
    placeAt(36);
    escape();
    leave();
    EXPECT_TRUE(run());
    EXPECT_EQ(beeps(), 2);
    EXPECT_EQ(file(), original);
}

}  // namespace
}  // namespace vantor::test
