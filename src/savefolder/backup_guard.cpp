#include "savefolder/backup_guard.hpp"

#include <algorithm>
#include <cctype>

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
        const BackupEntry made = BackupStore(gameFolder).makeBackup(folderName, files, clock_());
        lastFailure_.clear();
        std::string slot(folderName);
        for (char& c : slot) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        made_.push_back({slot, "VANTOR.BAK/" + slot + "/" + made.folder});
    } catch (const BackupRefused& refused) {
        lastFailure_ = refused.what();
        throw WriteRefused(kNoBackupMessage);
    }
}

}  // namespace vantor
