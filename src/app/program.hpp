#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/text_console.hpp"
#include "fatal/fatal_error.hpp"
#include "savefolder/backup_guard.hpp"
#include "savefolder/save_folder.hpp"
#include "tables/interface.hpp"

namespace vantor {

// Thrown when a savegame folder is not there at start-up (code 76): the program was started
// outside the game's folder.
struct NotInGameFolder : FatalError {
    explicit NotInGameFolder(const FatalError& cause) : FatalError(cause) {}
};

// The whole program from start-up to its end: the slot scan, the selection screen and the
// main menu, until the user quits, every screen in the texts of `ui`. Failures throw FatalError
// (NotInGameFolder during the scan).
void runProgram(TextConsole& console, const Interface& ui, SaveFolder& folder);

// The write guard of the interactive run and the lines it leaves on the normal screen once the
// terminal is restored. With backups, `guard` makes the backup before each savegame's first
// write; without (--no-backup, or a system without backups) nothing is asked, and only the
// savegames written into are noted.
class RunWrites : public WriteGuard {
  public:
    explicit RunWrites(bool backups, BackupGuard guard = BackupGuard())
        : backups_(backups), guard_(std::move(guard)) {}

    WriteOutcome beforeFirstWrite(int gameFolder, int savegame, std::string_view folderName,
                                  const std::vector<std::string>& createdThisRun) override;

    // One line per savegame written in this run, in UTF-8 and in the words of `texts`: where its
    // backup is and the command that undoes the run, or that it was changed without a backup.
    // Empty when nothing was written.
    std::string exitLines(const Texts& texts) const;

  private:
    bool backups_;
    BackupGuard guard_;
    std::vector<std::string> withoutBackup_;  // the savegame folders written, as found on disk
};

}  // namespace vantor
