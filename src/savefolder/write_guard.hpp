#pragma once
// The one question SaveFolder asks before it writes into a savegame folder for the first time in
// a run: may it? The program's answer is a backup of the savegame (backup_guard.hpp); without a
// guard every write goes ahead.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vantor {

// A write that did not happen, and why, for the screen to word; what() is a technical line.
// Nothing of the write reached the file; the program goes on.
struct WriteRefused : std::runtime_error {
    enum class Cause {
        other,
        link,      // a game file or a folder on the way is a link
        full,      // no room on the disk, or a limit on file sizes
        readOnly,  // the disk or the folder may not be written
        inTheWay,  // a file or folder is where the backup goes
    };
    explicit WriteRefused(const std::string& what, Cause why = Cause::other)
        : std::runtime_error(what), cause(why) {}
    Cause cause;
};

class WriteGuard {
  public:
    virtual ~WriteGuard() = default;

    // Called once per savegame folder and run, before the first byte is written into one of its
    // files. `gameFolder` and `savegame` are descriptors of the game folder and the savegame
    // folder (not handed over), `folderName` the savegame folder's name as found on disk and
    // `createdThisRun` the game files the program created, empty, in it during this run (they
    // were missing at its start). Throws WriteRefused when the write must not happen; the guard
    // is then asked again before the next write.
    virtual void beforeFirstWrite(int gameFolder, int savegame, std::string_view folderName,
                                  const std::vector<std::string>& createdThisRun) = 0;
};

}  // namespace vantor
