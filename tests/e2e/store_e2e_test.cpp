// The store editor in the real program and a real terminal: change a quantity, save, leave,
// and find exactly that change in BASE.DAT.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/tmux_session.hpp"
#include "support/game_folder.hpp"

namespace vantor::e2e {
namespace {

using test::BaseSample;

BaseSample base(std::string name, int firstQuantity) {
    BaseSample b;
    b.name = std::move(name);
    for (int item = 1; item <= 90; ++item) b.with(item, firstQuantity + item);
    return b;
}

bool rowHolds(const std::vector<std::string>& rows, int row, const std::string& text) {
    return rows.at(static_cast<std::size_t>(row - 1)).find(text) != std::string::npos;
}

TEST(StoreEditorEndToEnd, ASavedQuantityChangeIsTheOnlyChangeInTheFile) {
    test::GameFolder game;
    game.write(3, "SAVEINFO.DAT", test::saveInfoBytes("Nordmeer"));
    // Record 2 is unused, so base number 2 is record 3.
    const std::string before = test::baseFileBytes(
        {base("Atlantis", 10), base("", 0), base("Poseidon-Station", 1000), base("Triton", 5)});
    game.write(3, "BASE.DAT", before);

    TmuxSession session(game.path());
    ASSERT_TRUE(openSavegame(session, 3)) << session.screenText();

    session.keys("7");
    ASSERT_TRUE(session.waitForText("Von welcher Basis soll das Lager editiert werden ?"))
        << session.screenText();
    ASSERT_TRUE(session.waitForText("2  = Poseidon-Station")) << session.screenText();
    session.literal("2");
    session.keys("Enter");
    ASSERT_TRUE(session.waitForText("Lager der Basis: Poseidon-Station")) << session.screenText();

    // Item 3 holds 1,003; two Downs select it, Right raises it to 1,004.
    session.keys("Down Down Right");
    ASSERT_TRUE(session.waitUntil([](const std::vector<std::string>& rows) {
        return rowHolds(rows, 9, "03 U-Boot-Gaskanone") && rowHolds(rows, 9, "║  1004");
    })) << session.screenText();
    EXPECT_EQ(game.read(3, "BASE.DAT"), before) << "nothing is written before saving";

    session.keys("s");
    ASSERT_TRUE(session.waitForText("Lagerdaten sind nun gespeichert !  (Weiter mit SPACE)"))
        << session.screenText();
    session.keys("Space");
    ASSERT_TRUE(session.waitUntil([](const std::vector<std::string>& rows) {
        return !rowHolds(rows, 23, "Lagerdaten");
    })) << session.screenText();

    // ESC closes the file and returns to the main menu.
    session.keys("Escape");
    ASSERT_TRUE(session.waitForText("(7) LAGER-EDITOR")) << session.screenText();

    // Item 3 of record 3 lies at record offset 20: 1,004 is the bytes 0xEC, 0x03.
    std::string expected = before;
    expected.at(2 * 296 + 20) = static_cast<char>(0xEC);
    expected.at(2 * 296 + 21) = static_cast<char>(0x03);
    EXPECT_EQ(game.read(3, "BASE.DAT"), expected);
}

}  // namespace
}  // namespace vantor::e2e
