// The base editor in the real program and a real terminal: open a base, add a facility, save,
// leave, and find exactly that change in BASE.DAT.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/tmux_session.hpp"
#include "support/game_folder.hpp"

namespace vantor::e2e {
namespace {

using test::BaseSample;

BaseSample base(std::string name) {
    BaseSample b;
    b.name = std::move(name);
    b.place(1, 0, 0).place(2, 1, 0);  // an airlock and living quarters
    return b;
}

bool rowHolds(const std::vector<std::string>& rows, int row, const std::string& text) {
    return rows.at(static_cast<std::size_t>(row - 1)).find(text) != std::string::npos;
}

TEST(BaseEditorEndToEnd, ASavedFacilityIsTheOnlyChangeInTheFile) {
    test::GameFolder game;
    game.write(4, "SAVEINFO.DAT", test::saveInfoBytes("Tiefsee"));
    // Record 2 is unused, so base number 2 is record 3.
    const std::vector<BaseSample> bases = {base("Atlantis"), base(""), base("Triton"),
                                           base("Nereus")};
    const std::string before = test::baseFileBytes(bases);
    game.write(4, "BASE.DAT", before);

    TmuxSession session(game.path());
    ASSERT_TRUE(openSavegame(session, 4)) << session.screenText();

    session.keys("8");
    ASSERT_TRUE(session.waitForText("Welche Basis soll editiert werden ?")) << session.screenText();
    ASSERT_TRUE(session.waitForText("2  = Triton")) << session.screenText();
    session.literal("2");
    session.keys("Enter");
    ASSERT_TRUE(session.waitUntil([](const std::vector<std::string>& rows) {
        return rowHolds(rows, 2, "     Triton") && rowHolds(rows, 23, "Anlage hinzufügen");
    })) << session.screenText();

    // A standard sonar on cell 3: the cursor starts on cell 1, two steps right.
    session.keys("a");
    ASSERT_TRUE(session.waitForText("Welche Anlage hinzufügen (0-16)? ")) << session.screenText();
    session.literal("4");
    session.keys("Enter");
    ASSERT_TRUE(session.waitForText("RETURN=Anlage hinzufügen")) << session.screenText();
    session.keys("Right Right Enter");
    ASSERT_TRUE(session.waitUntil([](const std::vector<std::string>& rows) {
        return rowHolds(rows, 4, "  ↑  │ 0  │ 1  │█4  │ -- │") &&
               rowHolds(rows, 5, " ← → │ 0  │ 0  │ 1  │ -- │");
    })) << session.screenText();
    session.keys("Escape");
    ASSERT_TRUE(session.waitForText("Anlage hinzufügen ║  Alles löschen")) << session.screenText();
    EXPECT_EQ(game.read(4, "BASE.DAT"), before) << "nothing is written before saving";

    session.keys("s");
    ASSERT_TRUE(session.waitForText("Soll diese Basis gespeichert werden ? J / N"))
        << session.screenText();
    session.keys("j");
    ASSERT_TRUE(session.waitForText("Basis wurde gespeichert (weiter mit SPACE)"))
        << session.screenText();
    session.keys("Space");
    ASSERT_TRUE(session.waitForText("Anlage hinzufügen ║  Alles löschen")) << session.screenText();

    session.keys("Escape");
    ASSERT_TRUE(session.waitForText("WICHTIG !! alle Anlagen MÜSSEN miteinander verbunden sein"))
        << session.screenText();
    session.keys("Space");
    ASSERT_TRUE(session.waitForText("(8) BASIS-EDITOR")) << session.screenText();
    session.keys("Escape");
    EXPECT_EQ(session.waitForExit(), 0) << session.screenText();

    std::vector<BaseSample> after = bases;
    after[2].place(3, 4, 1);
    EXPECT_EQ(game.read(4, "BASE.DAT"), test::baseFileBytes(after));
}

}  // namespace
}  // namespace vantor::e2e
