#include "backup_cost.hpp"

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "game_setup.hpp"
#include "records/soldier_record.hpp"
#include "savefolder/backup_guard.hpp"
#include "savefolder/backup_store.hpp"
#include "savefolder/save_folder.hpp"

namespace fs = std::filesystem;

namespace vantor::bench {

namespace {

using Clock = std::chrono::steady_clock;

// The seconds of one first write of a soldier's courage byte into savegame 1, with the guard or
// without: open, write, make durable, close, as the soldier editor does. `fresh`: no backup
// before it (else the earlier runs' backups stay, up to the 20 kept).
double firstWrite(const fs::path& game, bool guarded, bool fresh) {
    if (fresh) fs::remove_all(game / "VANTOR.BAK");
    BackupGuard guard;
    SaveFolder folder(game);
    if (guarded) folder.setWriteGuard(&guard);
    folder.changeFolder("GAME_1");
    const Clock::time_point start = Clock::now();
    folder.openSaveFile(kSoldierFile);
    folder.seekTo(soldier_fields::courage.offset);
    folder.writeBytes(std::string(1, '\0'));
    folder.makeDurable();
    folder.closeFiles();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

void measureBackupCost(Report& report, const Options& options, const fs::path& game) {
    const int runs = std::max(options.runs, 21);
    for (const bool fresh : {true, false}) {
        std::vector<double> plain, guarded;
        for (int i = 0; i < runs; ++i) {
            plain.push_back(firstWrite(game, false, fresh));
            guarded.push_back(firstWrite(game, true, fresh));
        }
        const double added = std::max(0.0, median(guarded) - median(plain));
        report.add({std::string("backup before the first write, ") +
                        (fresh ? "the first backup" : "20 backups kept already"),
                    fixed(added * 1000, 3) + " ms added",
                    fixed(median(plain) * 1000, 3) + " ms the write alone",
                    fixed(added * 1000, 3) + " ms of 1 ms", "< 1 ms", added < 0.001});
    }
    fs::remove_all(game / "VANTOR.BAK");
}

}  // namespace vantor::bench
