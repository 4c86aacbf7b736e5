#include "savefolder/backup_guard.hpp"

#include "savefolder/backup_store.hpp"

namespace vantor {

void BackupGuard::beforeFirstWrite(int gameFolder, int savegame, std::string_view folderName,
                                   const std::vector<std::string>& createdThisRun) {
    try {
        BackupStore(gameFolder).backUpSavegame(savegame, folderName, createdThisRun, clock_());
        lastFailure_.clear();
    } catch (const BackupRefused& refused) {
        lastFailure_ = refused.what();
        throw WriteRefused(kNoBackupMessage);
    }
}

}  // namespace vantor
