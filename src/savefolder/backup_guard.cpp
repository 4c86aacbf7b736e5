#include "savefolder/backup_guard.hpp"

#include <algorithm>

#include "savefolder/backup_store.hpp"

namespace vantor {

namespace {

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto up = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
        return up(x) == up(y);
    });
}

}  // namespace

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
