// What the program leaves on the normal screen when it ends: below the last screen, one line
// per savegame the run wrote into, naming its backup and the command that undoes the run; a
// line saying so for a change without a backup; nothing after a run that wrote nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/tmux_session.hpp"
#include "support/game_folder.hpp"

namespace vantor::e2e {
namespace {

namespace fs = std::filesystem;

// The one backup folder of GAME_`slot` as the program names it
// ("VANTOR.BAK/GAME_1/20261225/084101"); empty when there is not exactly one.
std::string onlyBackupOf(const test::GameFolder& game, int slot) {
    const std::string savegame = "GAME_" + std::to_string(slot);
    const fs::path store = game.path() / "VANTOR.BAK" / savegame;
    std::vector<std::string> found;
    if (!fs::exists(store)) return {};
    for (const auto& day : fs::directory_iterator(store)) {
        for (const auto& time : fs::directory_iterator(day.path())) {
            found.push_back("VANTOR.BAK/" + savegame + "/" + day.path().filename().string() + "/" +
                            time.path().filename().string());
        }
    }
    return found.size() == 1 ? found.front() : std::string();
}

// Runs the program with `args`; in each savegame of `slots` raises the money (key 1, then SPACE
// for its message: `done` is the message's end; `menuEnd` ends the main menu) and at the end
// quits from the savegame list (0), whose screen stays. Gives the screen as the program left it.
std::vector<std::string> runWriting(const test::GameFolder& game, std::vector<std::string> args,
                                    const std::vector<int>& slots, const std::string& done,
                                    const std::string& menuEnd) {
    TmuxSession session(game.path(), std::move(args));
    for (const int slot : slots) {
        EXPECT_TRUE(session.waitForText("(0=QUIT)")) << session.screenText();
        session.literal(std::to_string(slot));
        session.keys("Enter");
        EXPECT_TRUE(session.waitForText(menuEnd)) << session.screenText();
        session.keys("1");
        EXPECT_TRUE(session.waitForText(done)) << session.screenText();
        session.keys("Space");
        EXPECT_TRUE(session.waitForText(menuEnd)) << session.screenText();
        session.keys("3");  // another savegame
    }
    EXPECT_TRUE(session.waitForText("(0=QUIT)")) << session.screenText();
    session.literal("0");
    session.keys("Enter");
    EXPECT_EQ(session.waitForExit(), 0) << session.screenText();
    return session.screen();
}

// The rows below the savegame list's prompt, the last row of the screen the program left:
// what it printed after that screen.
std::vector<std::string> rowsBelowTheLastScreen(const std::vector<std::string>& screen) {
    std::size_t last = screen.size();
    for (std::size_t i = 0; i < screen.size(); ++i) {
        if (screen[i].find("(0=QUIT)") != std::string::npos) last = i;
    }
    EXPECT_LT(last, screen.size()) << "the last screen is gone";
    std::vector<std::string> below;
    for (std::size_t i = last + 1; i < screen.size(); ++i) {
        if (!screen[i].empty()) below.push_back(screen[i]);
    }
    return below;
}

TEST(RunEndEndToEnd, EachSavegameWrittenNamesItsBackupAndTheWayBack) {
    if (!tmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* done;     // the end of the money's message
        const char* menuEnd;  // the main menu's last entry
        const char* backup;   // the line's words around the folder
        const char* undo;
    };
    const Case cases[] = {
        {"German",
         {},
         "(weiter mit SPACE)",
         "(8) BASIS-EDITOR",
         "Sicherung: ",
         " - rückgängig: vantor --restore "},
        {"English",
         {"--lang=en"},
         "(press SPACE)",
         "(8) BASE EDITOR",
         "Backup: ",
         " - undo with: vantor --restore "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::GameFolder game;
        test::writeDemoGame(game);
        const auto screen = runWriting(game, c.args, {2, 1}, c.done, c.menuEnd);
        const std::string first = onlyBackupOf(game, 2);
        const std::string second = onlyBackupOf(game, 1);
        ASSERT_FALSE(first.empty());
        ASSERT_FALSE(second.empty());
        const std::vector<std::string> expected = {
            std::string(c.backup) + first + c.undo + "2",
            std::string(c.backup) + second + c.undo + "1",
        };
        EXPECT_EQ(rowsBelowTheLastScreen(screen), expected);
        for (const std::string& line : expected) {
            EXPECT_LE(line.size(), 80u) << line;  // ASCII but for one ü: fits 80 columns
        }
    }
}

TEST(RunEndEndToEnd, NothingAfterARunThatWroteNothingAndNoBackupSaidSo) {
    if (!tmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
    {
        test::GameFolder game;
        test::writeDemoGame(game);
        const auto screen = runWriting(game, {}, {}, "", "");
        EXPECT_EQ(rowsBelowTheLastScreen(screen), std::vector<std::string>{});
        EXPECT_FALSE(fs::exists(game.path() / "VANTOR.BAK"));
    }
    const std::pair<const char*, std::vector<std::string>> languages[] = {
        {"Ohne Sicherung geändert: GAME_1", {"--no-backup"}},
        {"Changed without a backup: GAME_1", {"--no-backup", "--lang=en"}},
    };
    for (const auto& [line, args] : languages) {
        SCOPED_TRACE(line);
        test::GameFolder game;
        test::writeDemoGame(game);
        const bool english = args.size() > 1;
        const char* menuEnd = english ? "(8) BASE EDITOR" : "(8) BASIS-EDITOR";
        const auto screen =
            runWriting(game, args, {1}, english ? "(press SPACE)" : "(weiter mit SPACE)", menuEnd);
        EXPECT_EQ(rowsBelowTheLastScreen(screen), std::vector<std::string>{line});
        EXPECT_FALSE(fs::exists(game.path() / "VANTOR.BAK"));
    }
}

TEST(RunEndEndToEnd, ARunEndedByASignalStillNamesTheBackup) {
    if (!tmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
    test::GameFolder game;
    test::writeDemoGame(game);
    TmuxSession session(game.path(), {});
    ASSERT_TRUE(session.waitForText("(0=QUIT)")) << session.screenText();
    session.literal("1");
    session.keys("Enter");
    ASSERT_TRUE(session.waitForText("(8) BASIS-EDITOR")) << session.screenText();
    session.keys("1");
    ASSERT_TRUE(session.waitForText("(weiter mit SPACE)")) << session.screenText();
    session.keys("Space");
    ASSERT_TRUE(session.waitForText("(8) BASIS-EDITOR")) << session.screenText();
    session.keys("C-c");
    EXPECT_EQ(session.waitForExit(), 128 + 2) << session.screenText();
    const std::string backup = onlyBackupOf(game, 1);
    ASSERT_FALSE(backup.empty());
    const std::vector<std::string> screen = session.screen();
    std::vector<std::string> below;
    bool menuSeen = false;
    for (const std::string& row : screen) {
        if (row.find("(8) BASIS-EDITOR") != std::string::npos) menuSeen = true;
        if (menuSeen && row.rfind("Sicherung: ", 0) == 0) below.push_back(row);
    }
    EXPECT_TRUE(menuSeen) << "the last screen is gone";
    EXPECT_EQ(below, std::vector<std::string>{"Sicherung: " + backup +
                                              " - rückgängig: vantor --restore 1"});
}

}  // namespace
}  // namespace vantor::e2e
