// The soldier editor in the real program and a real terminal: page to a dead soldier, revive
// it, and find exactly that change in SOLDIER.DAT.

#include <gtest/gtest.h>

#include <string>

#include "e2e/tmux_session.hpp"
#include "support/game_folder.hpp"

namespace vantor::e2e {
namespace {

using test::SoldierSample;

SoldierSample soldier(SoldierSample::Kind kind, std::string name) {
    SoldierSample s = test::soldierOfKind(kind);
    s.name = std::move(name);
    return s;
}

TEST(SoldierEditorEndToEnd, ReviveWritesOnlyTheRankOfTheDeadSoldier) {
    test::GameFolder game;
    game.write(2, "SAVEINFO.DAT", test::saveInfoBytes("Tiefsee"));
    const std::string before = test::soldierFileBytes({
        soldier(SoldierSample::Kind::alive, "Hanna Berger"),
        soldier(SoldierSample::Kind::emptySlot, ""),
        soldier(SoldierSample::Kind::dead, "Jonas Ritter"),
        soldier(SoldierSample::Kind::alive, "Mira Falk"),
        soldier(SoldierSample::Kind::endMarker, ""),
    });
    game.write(2, "SOLDIER.DAT", before);

    TmuxSession session(game.path());
    ASSERT_TRUE(openSavegame(session, 2)) << session.screenText();
    session.keys("2");
    ASSERT_TRUE(session.waitForText("Soldat: Hanna Berger")) << session.screenText();

    // Right passes over the empty slot to the dead soldier.
    session.keys("Right");
    ASSERT_TRUE(session.waitForText("Soldat: Jonas Ritter")) << session.screenText();
    ASSERT_TRUE(session.waitForText("Dieser Soldat ist tot !")) << session.screenText();
    session.keys("w");
    ASSERT_TRUE(session.waitUntil([](const std::vector<std::string>& rows) {
        for (const std::string& row : rows) {
            if (row.find("Dieser Soldat ist tot") != std::string::npos) return false;
        }
        return true;
    })) << session.screenText();

    session.keys("Escape");
    ASSERT_TRUE(session.waitForText("(8) BASIS-EDITOR")) << session.screenText();
    session.keys("Escape");
    EXPECT_EQ(session.waitForExit(), 0) << session.screenText();

    // The dead soldier is the third record: its rank bytes 10 and 11 become 0, 0.
    std::string expected = before;
    expected.at(2 * 70 + 10) = '\0';
    expected.at(2 * 70 + 11) = '\0';
    EXPECT_EQ(game.read(2, "SOLDIER.DAT"), expected);
}

}  // namespace
}  // namespace vantor::e2e
