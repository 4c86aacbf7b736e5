#pragma once
// The program's WriteGuard: before the first write into a savegame in a run, a backup of that
// savegame's game files as they were when the run began. No backup, no write.

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "savefolder/write_guard.hpp"

namespace vantor {

class BackupGuard : public WriteGuard {
  public:
    // `clock` gives the time each backup is stamped with (the system clock by default).
    explicit BackupGuard(std::function<std::time_t()> clock = [] { return std::time(nullptr); })
        : clock_(std::move(clock)) {}

    // Makes the backup of the savegame folder into VANTOR.BAK/<folder name in upper case>/; the
    // files created this run are recorded as missing. A backup that cannot be made gives
    // noBackup with the kind of cause where it is one the screens word (a link, a full or
    // read-only disk, something in the way) and the whole cause as its detail.
    WriteOutcome beforeFirstWrite(int gameFolder, int savegame, std::string_view folderName,
                                  const std::vector<std::string>& createdThisRun) override;

    // A backup made in this run: the savegame folder it is of, in upper case ("GAME_1"), and
    // where it is, from the game folder ("VANTOR.BAK/GAME_1/20261225/084101").
    struct Made {
        std::string savegame;
        std::string folder;
    };
    // The backups made in this run, in the order they were made; one per savegame written.
    const std::vector<Made>& madeThisRun() const { return made_; }

  private:
    std::function<std::time_t()> clock_;
    std::vector<Made> made_;
};

}  // namespace vantor
