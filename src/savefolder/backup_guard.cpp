#include "savefolder/backup_guard.hpp"

#include <algorithm>

#include "savefolder/backup_store.hpp"
#include "savefolder/save_folder.hpp"

namespace vantor {

void BackupGuard::beforeFirstWrite(int gameFolder, int savegame, std::string_view folderName,
                                   const std::vector<std::string>& createdThisRun) {
    try {
        GameFiles files = readGameFiles(savegame);
        for (GameFile& file : files) {
            const bool created = std::any_of(
                createdThisRun.begin(), createdThisRun.end(),
                [&](const std::string& name) { return sameIgnoringCase(name, file.name); });
            if (created) file = GameFile{file.name, false, {}};
        }
        BackupStore(gameFolder).makeBackup(folderName, files, clock_());
        lastFailure_.clear();
    } catch (const BackupRefused& refused) {
        lastFailure_ = refused.what();
        throw WriteRefused(kNoBackupMessage);
    }
}

}  // namespace vantor
