// The number of backups kept of each savegame, as the README promises it: the 20 newest.

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "savefolder/backup_store.hpp"
#include "support/game_folder.hpp"

namespace vantor {
namespace {

TEST(KeptBackups, TheTwentyNewestOfASavegameAreKept) {
    test::GameFolder game;
    game.write(2, "BASE.DAT", test::baseFileBytes({test::named("Atlantis")}));
    const UniqueFd gameFolder = openGameFolder(game.path());
    std::string name;
    const UniqueFd savegame = openSavegameFolder(gameFolder.get(), 2, name);
    BackupStore store(gameFolder.get());
    const GameFiles files = readGameFiles(savegame.get());

    constexpr std::time_t kNoon = 1798106400;
    std::vector<BackupEntry> made;
    for (int i = 0; i < 25; ++i) made.push_back(store.makeBackup(name, files, kNoon + i));

    const std::vector<BackupEntry> kept = store.listBackups(name);
    ASSERT_EQ(kept.size(), 20u);
    for (std::size_t k = 0; k < kept.size(); ++k) {
        EXPECT_EQ(kept[k].folder, made[k + 5].folder) << "kept backup " << k;
    }
}

}  // namespace
}  // namespace vantor
