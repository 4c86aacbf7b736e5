#include "quickedits/quick_edits.hpp"

#include <string>

#include "records/base_record.hpp"
#include "records/savegame_files.hpp"

namespace vantor {

WriteOutcome setMoney(TextConsole& console, const Interface& ui, SaveFolder& folder) {
    // The old value is never read; a missing or shorter file ends up holding at least the
    // four money bytes, a longer one keeps its length and every other byte.
    folder.openSaveFile(kMoneyFile);
    folder.seekTo(kMoney.offset);
    WriteOutcome outcome =
        folder.writeBytes(std::string(kFiveHundredMillion.begin(), kFiveHundredMillion.end()));
    folder.closeFiles();
    if (!outcome) return outcome;

    console.printLineAt(23, 10, ui.texts.quickEdits.moneySet.text);
    console.awaitSpace();
    return outcome;
}

WriteOutcome shortenConstruction(TextConsole& console, const Interface& ui, SaveFolder& folder) {
    folder.openSaveFile(kBaseFile);
    for (int record = 1; record <= kBaseRecordCount; ++record) {
        // A record that the file cuts short is no base: it is left as it is, so nothing is
        // written past the end of the file and its size never changes.
        if (readUsedMark(folder, record) == 0 || !isWholeRecord(folder, record)) continue;
        // Only a facility still under construction for two days or more gets one day: a
        // finished facility (0) would become a building site again, and a day byte under an
        // empty cell (code 255) would start a construction of nothing, which the game does not
        // survive when it ends.
        for (int cell = 1; cell <= kCells; ++cell) {
            if (readFacilityCode(folder, record, cell) == kEmptyCellCode) continue;
            const std::uint8_t days = readBuildDay(folder, record, cell);
            if (days < 2 || days == kEmptyCellDays) continue;
            WriteOutcome outcome = writeBuildDay(folder, record, cell, 1);
            if (!outcome) {
                folder.closeFiles();
                return outcome;
            }
        }
    }
    folder.closeFiles();

    console.printLineAt(20, 5, ui.texts.quickEdits.constructionShortened.text);
    console.awaitSpace();
    return WriteOutcome::written();
}

}  // namespace vantor
