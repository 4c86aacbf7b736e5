#include "savefolder/backup_guard.hpp"

#include <cerrno>

#include "savefolder/backup_store.hpp"

namespace vantor {

namespace {

// The kind of cause of a backup that could not be made, as the screens word it.
WriteRefused::Cause causeOf(const BackupRefused& refused) {
    using Cause = WriteRefused::Cause;
    using Why = BackupRefused::Why;
    switch (refused.why) {
        case Why::link:
        case Why::hardLinked:
            return Cause::link;
        case Why::notRegular:
        case Why::inTheWay:
            return Cause::inTheWay;
        case Why::full:
            return Cause::full;
        default:
            break;
    }
    switch (refused.error) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return Cause::full;
        case EROFS:
        case EACCES:
        case EPERM:
            return Cause::readOnly;
        case ELOOP:
            return Cause::link;
        case EEXIST:
        case ENOTDIR:
        case EISDIR:
            return Cause::inTheWay;
        default:
            return Cause::other;
    }
}

}  // namespace

void BackupGuard::beforeFirstWrite(int gameFolder, int savegame, std::string_view folderName,
                                   const std::vector<std::string>& createdThisRun) {
    try {
        BackupStore(gameFolder).backUpSavegame(savegame, folderName, createdThisRun, clock_());
        lastFailure_.clear();
    } catch (const BackupRefused& refused) {
        lastFailure_ = refused.what();
        throw WriteRefused(lastFailure_, causeOf(refused));
    }
}

}  // namespace vantor
