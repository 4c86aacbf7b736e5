#include "app/program.hpp"

#include "console/cp437.hpp"
#include "shell/main_menu.hpp"
#include "shell/run_state.hpp"
#include "shell/selection_screen.hpp"
#include "shell/slot_catalog.hpp"

namespace vantor {

void runProgram(TextConsole& console, const Interface& ui, SaveFolder& folder) {
    RunState state;
    SlotCatalog catalog;
    try {
        catalog = scanSlots(folder);
    } catch (const FatalError& error) {
        // Only a savegame folder that is not there means the wrong folder; a folder that is
        // there but cannot be read is reported as it is.
        if (error.code == FatalError::kPathNotFound) throw NotInGameFolder(error);
        throw;
    }
    for (;;) {
        const auto slotText = chooseSavegame(console, ui.texts, folder, catalog);
        if (!slotText) return;
        if (runMainMenu(console, ui, folder, *slotText, state) == MenuExit::quit) return;
    }
}

WriteOutcome RunWrites::beforeFirstWrite(int gameFolder, int savegame, std::string_view folderName,
                                         const std::vector<std::string>& createdThisRun) {
    if (backups_) return guard_.beforeFirstWrite(gameFolder, savegame, folderName, createdThisRun);
    withoutBackup_.emplace_back(folderName);
    return WriteOutcome::written();
}

std::string RunWrites::exitLines(const Texts& texts) const {
    const Texts::RunEnd& words = texts.runEnd;
    std::string lines;
    for (const BackupGuard::Made& made : guard_.madeThisRun()) {
        // The savegame's number: GAME_7 is restored with --restore 7.
        const std::string number = made.savegame.substr(made.savegame.find('_') + 1);
        lines += cp437::toUtf8(words.backup.before.text);
        lines += made.folder;
        lines += cp437::toUtf8(words.backup.after.text);
        lines += number;
        lines += '\n';
    }
    for (const std::string& savegame : withoutBackup_) {
        lines += cp437::toUtf8(words.noBackup.before.text);
        lines += savegame;
        lines += cp437::toUtf8(words.noBackup.after.text);
        lines += '\n';
    }
    return lines;
}

}  // namespace vantor
