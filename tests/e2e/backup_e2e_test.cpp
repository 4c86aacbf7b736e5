// Backups in the real program: one before the first write of a run, none with --no-backup or
// for a run that writes nothing, and the command line that shows and undoes the change.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "e2e/tmux_session.hpp"
#include "support/file_tree.hpp"
#include "support/game_folder.hpp"

namespace vantor::e2e {
namespace {

namespace fs = std::filesystem;

// The files of the new backups of GAME_1, by name; none when there is none.
std::map<std::string, std::string> backupsOf(const test::GameFolder& game) {
    const fs::path store = game.path() / "VANTOR.BAK" / "GAME_1";
    if (!fs::exists(store)) return {};
    return test::fileTree(store);
}

// Runs the program in GAME_1, presses `menuKeys` in the main menu (each followed by SPACE for
// its confirmation) and quits.
void runWith(const test::GameFolder& game, std::vector<std::string> args,
             const std::vector<std::string>& menuKeys) {
    TmuxSession session(game.path(), std::move(args));
    ASSERT_TRUE(openSavegame(session, 1)) << session.screenText();
    for (const std::string& key : menuKeys) {
        session.keys(key);
        ASSERT_TRUE(session.waitForText("(weiter mit SPACE)")) << session.screenText();
        session.keys("Space");
        ASSERT_TRUE(session.waitForText("(8) BASIS-EDITOR")) << session.screenText();
    }
    session.keys("Escape");
    ASSERT_EQ(session.waitForExit(), 0) << session.screenText();
}

TEST(BackupEndToEnd, OneBackupBeforeTheFirstWriteOfARunAndOnlyThen) {
    if (!tmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
    test::GameFolder game;
    test::writeDemoGame(game);
    const std::string money = game.read(1, "LIGLOB.DAT");
    const std::string bases = game.read(1, "BASE.DAT");

    runWith(game, {}, {});
    EXPECT_TRUE(backupsOf(game).empty()) << "a run that writes nothing made a backup";
    runWith(game, {"--no-backup"}, {"1"});
    EXPECT_TRUE(backupsOf(game).empty()) << "--no-backup made a backup";
    game.write(1, "LIGLOB.DAT", money);

    runWith(game, {}, {"1", "1"});
    std::size_t moneyCopies = 0;
    for (const auto& [path, bytes] : backupsOf(game)) {
        if (path.ends_with("/LIGLOB.DAT")) {
            ++moneyCopies;
            EXPECT_EQ(bytes, money) << path;
        }
        if (path.ends_with("/BASE.DAT")) {
            EXPECT_EQ(bytes, bases) << path;
        }
    }
    EXPECT_EQ(moneyCopies, 1u) << "one backup for the run";

    TmuxSession changes(game.path(), {"--changes", "1"});
    EXPECT_EQ(changes.waitForExit(), 0);
    EXPECT_EQ(changes.screen().front(), "Geld: 1.234.567 -> 500.000.000") << changes.screenText();

    TmuxSession restore(game.path(), {"--restore", "1"});
    EXPECT_EQ(restore.waitForExit(), 0) << restore.screenText();
    EXPECT_EQ(game.read(1, "LIGLOB.DAT"), money);
    EXPECT_EQ(game.read(1, "BASE.DAT"), bases);

    TmuxSession wrong(game.path(), {"--restore", "1", "1999"});
    EXPECT_EQ(wrong.waitForExit(), 1);
    EXPECT_NE(wrong.screenText().find("Keine passende Sicherung von GAME_1"), std::string::npos)
        << wrong.screenText();
}

}  // namespace
}  // namespace vantor::e2e
