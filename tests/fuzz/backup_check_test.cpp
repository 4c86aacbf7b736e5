/*
 * Checks takeNewBackups with one small scenario per row. A folder with a single money file in slot
 * 1 is snapshotted, the row's function adds files below VANTOR.BAK, and the folder is snapshotted
 * again. The check gets both snapshots and the entered savegames, here GAME_1 alone, and answers
 * with its complaints as lines. It also takes the backup entries out of the second snapshot, so
 * what remains can go to another check.
 */
#include "fuzz/backup_check.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "support/game_folder.hpp"

namespace vantor::fuzz {
namespace {

namespace fs = std::filesystem;
using test::GameFolder;

// Makes the missing folders first, since an ofstream does not. The temporary stream closes at the
// end of its statement, so the bytes are on disk before the next snapshot.
void put(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(BackupCheck, OnlyOneTrueBackupPerEnteredSavegameMayAppear) {
    struct Case {
        const char* name;
        std::function<void(const GameFolder&)> run;
        const char* violation;  // nullptr: none
    };
    const fs::path day = fs::path("VANTOR.BAK") / "GAME_1" / "20261224";
    const std::vector<Case> cases = {
        {"a true backup",
         [&](const GameFolder& g) {
             // The copy holds the savegame's own bytes; VANTOR.TXT has no counterpart there and is
             // still accepted.
             put(g.path() / day / "120000" / "LIGLOB.DAT", g.read(1, "liglob.dat"));
             put(g.path() / day / "120000" / "VANTOR.TXT", "manifest");
         },
         nullptr},
        {"nothing", [](const GameFolder&) {}, nullptr},
        {"a file that differs",
         [&](const GameFolder& g) { put(g.path() / day / "120000" / "LIGLOB.DAT", "other bytes"); },
         "differs from GAME_1/LIGLOB.DAT"},
        {"a file the savegame did not hold",
         [&](const GameFolder& g) { put(g.path() / day / "120000" / "BASE.DAT", ""); },
         "did not hold"},
        {"two backups",
         [&](const GameFolder& g) {
             // Two time folders of the same day count as two backups.
             put(g.path() / day / "120000" / "VANTOR.TXT", "manifest");
             put(g.path() / day / "120001" / "VANTOR.TXT", "manifest");
         },
         "more than one new backup"},
        {"a savegame never entered",
         [](const GameFolder& g) {
             put(g.path() / "VANTOR.BAK" / "GAME_2" / "20261224" / "120000" / "VANTOR.TXT", "m");
         },
         "never entered"},
        {"a stray file",
         [](const GameFolder& g) { put(g.path() / "VANTOR.BAK" / "GAME_1" / "X", ""); },
         "not a folder"},
        {"too deep", [&](const GameFolder& g) { put(g.path() / day / "120000" / "A" / "B", ""); },
         "too deep"},
    };
    for (const Case& c : cases) {
        GameFolder game;
        game.write(1, "liglob.dat", test::moneyBytes(1000));
        const TreeSnapshot before = snapshotTree(game.path());
        c.run(game);
        TreeSnapshot after = snapshotTree(game.path());
        const std::vector<std::string> violations = takeNewBackups(before, after, {"GAME_1"});
        if (c.violation == nullptr) {
            // The message is built on failure only, so front() never meets an empty list.
            EXPECT_TRUE(violations.empty()) << c.name << ": " << violations.front();
        } else {
            std::string all;
            for (const std::string& line : violations) all += line + "\n";
            EXPECT_NE(all.find(c.violation), std::string::npos) << c.name << ": " << all;
        }
        // What is left for the check of the savegame folders holds nothing of VANTOR.BAK.
        for (const auto& [path, entry] : after) {
            EXPECT_FALSE(path.starts_with("VANTOR.BAK")) << c.name << ": " << path;
        }
    }
}

}  // namespace
}  // namespace vantor::fuzz
