#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "savefolder/backup_guard.hpp"
#include "shell/main_menu.hpp"
#include "support/harness.hpp"
#include "support/interfaces.hpp"

namespace vantor {
namespace {

// Money and construction write from the main menu: a write refused for want of a backup ends
// the feature, the main menu comes back with the message below it, and the program goes on.
// (The editors show the message on their own screens and go on with their edits.)
struct RefusingGame {
    test::Harness h;
    BackupGuard guard{[] { return std::time_t{1798106400}; }};
    RunState state;
    std::optional<MenuExit> exit;

    RefusingGame() {
        test::writeDemoGame(h.game);
        std::ofstream(h.game.path() / "VANTOR.BAK") << "in the way";
    }
    bool run() {
        return h.run(1, [&](TextConsole& console, SaveFolder& folder) {
            folder.setWriteGuard(&guard);
            exit = runMainMenu(console, test::germanUi(), folder, "1", state);
        });
    }
};

TEST(MainMenu, AnEditWithoutABackupIsRefusedWithAMessage) {
    RefusingGame g;
    test::Harness& h = g.h;
    const std::string money = h.game.read(1, "LIGLOB.DAT");
    h.keys.type("1");
    h.keys.type("x");  // only SPACE ends the message
    EXPECT_FALSE(g.run());
    EXPECT_EQ(h.text(23, 10, 66),
              "Keine Sicherung in VANTOR.BAK möglich - nichts gespeichert (SPACE)");
    EXPECT_EQ(h.text(7, 5, 32), "(1) Geld auf 500,000,000 erhöhen");
    EXPECT_EQ(h.game.read(1, "LIGLOB.DAT"), money);
}

TEST(MainMenu, AfterARefusedEditTheProgramGoesOn) {
    RefusingGame g;
    const std::string money = g.h.game.read(1, "LIGLOB.DAT");
    g.h.keys.type("1");
    g.h.keys.type(" ");
    g.h.keys.type("1");  // refused again: the backup is tried before every write
    g.h.keys.type(" ");
    g.h.keys.press("\x1b");
    EXPECT_TRUE(g.run());
    EXPECT_EQ(g.exit, MenuExit::quit);
    EXPECT_EQ(g.h.game.read(1, "LIGLOB.DAT"), money);
}

}  // namespace
}  // namespace vantor
