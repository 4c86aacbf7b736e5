#include "app/program.hpp"

#include <algorithm>
#include <memory>

#include "backups/backup_tool.hpp"
#include "codepage/cp437.hpp"
#include "codepage/shown_text.hpp"
#include "savefolder/save_listing.hpp"
#include "shell/dos_main_menu.hpp"
#include "shell/engine_catalog.hpp"
#include "shell/engine_selection.hpp"
#include "shell/run_state.hpp"
#include "shell/selection_screen.hpp"
#include "shell/slot_catalog.hpp"

namespace vantor {

namespace {

// The run over a folder of the engine's saves: their headers read once, then the selection
// and the main menu of the save chosen, until the user quits.
void runEngineSaves(TextConsole& console, const Interface& ui, SaveFolder& folder,
                    RunState& state) {
    const std::vector<EngineCatalogEntry> saves = scanEngineSaves(folder);
    std::size_t page = 0;
    for (;;) {
        const EngineChoice choice = chooseEngineSave(console, ui.texts, folder, saves, page);
        if (!choice.savegame) return;
        const MenuExit exit = runMainMenu(console, ui, *choice.savegame, choice.entry, state);
        choice.savegame->endEditing();
        if (exit == MenuExit::quit) {
            console.clearScreen();
            return;
        }
    }
}

}  // namespace

void runProgram(TextConsole& console, const Interface& ui, SaveFolder& folder, SaveKind kind) {
    RunState state;
    if (kind == SaveKind::engine) return runEngineSaves(console, ui, folder, state);
    SlotCatalog catalog;
    try {
        catalog = scanSlots(folder);
    } catch (const FatalError& error) {
        // Only a savegame folder that is not there means the wrong folder; a folder that is
        // there but cannot be read is reported as it is.
        if (error.code != FatalError::kPathNotFound) throw;
        // No savegame folders, but the engine's saves: the run works on those.
        if (folder.inGameFolder() && holdsEngineSaveFile(folder)) {
            return runEngineSaves(console, ui, folder, state);
        }
        throw NotInGameFolder(error);
    }
    for (;;) {
        const auto slotText = chooseSavegame(console, ui.texts, folder, catalog);
        if (!slotText) return;
        if (runMainMenu(console, ui, folder, *slotText, state) == MenuExit::quit) return;
    }
}

WriteOutcome RunWrites::beforeFirstWrite(int gameFolder, int savegame, std::string_view folderName,
                                         const std::vector<std::string>& createdThisRun) {
    WriteOutcome outcome = WriteOutcome::written();
    if (backups_) {
        outcome = guard_.beforeFirstWrite(gameFolder, savegame, folderName, createdThisRun);
    } else {
        withoutBackup_.emplace_back(folderName);
    }
    if (outcome && noted_) noted_();
    return outcome;
}

WriteOutcome RunWrites::beforeSaveWrite(int folder, std::string_view fileName,
                                        std::string_view bytes) {
    if (!backups_) {
        // Noted once, however often the save is written in the run.
        if (std::find(withoutBackup_.begin(), withoutBackup_.end(), fileName) ==
            withoutBackup_.end()) {
            withoutBackup_.emplace_back(fileName);
            if (noted_) noted_();
        }
        return WriteOutcome::written();
    }
    const std::size_t madeBefore = guard_.madeThisRun().size();
    WriteOutcome outcome = guard_.beforeSaveWrite(folder, fileName, bytes);
    if (outcome && noted_ && guard_.madeThisRun().size() != madeBefore) noted_();
    return outcome;
}

namespace {

// The command line's limit: a command that would pass it starts a line of its own.
constexpr std::size_t kLineColumns = 80;

}  // namespace

std::string RunWrites::exitLines(const Texts& texts) const {
    const Texts::RunEnd& words = texts.runEnd;
    std::string lines;
    for (const BackupGuard::Made& made : guard_.madeThisRun()) {
        // The savegame's number: GAME_7 is restored with --restore 7; an engine save by its
        // file name.
        const std::string what = made.save ? shellWord(made.savegame)
                                           : made.savegame.substr(made.savegame.find('_') + 1);
        const std::string command = restoreCommand(commandFolder_, what);
        const std::string where =
            commandFolder_.empty() ? made.folder : commandFolder_ + "/" + made.folder;
        std::string line = cp437::toUtf8(words.backup.before.text);
        line += shownText(where);
        std::string after = cp437::toUtf8(words.backup.after.text);
        std::string joined = line + after;
        while (joined.ends_with(' ')) joined.pop_back();
        if (textColumns(joined) > kLineColumns) {
            // The backup's folder ends its line, so that no word is broken by the terminal;
            // the words before the command start the next, without the dash that joined them.
            lines += line + '\n';
            const std::size_t word = after.find_first_not_of(" -");
            line = word == std::string::npos ? std::string() : after.substr(word);
        } else {
            line += after;
        }
        if (!line.empty() && textColumns(line) + textColumns(command) > kLineColumns) {
            while (line.ends_with(' ')) line.pop_back();
            line += '\n';
        }
        lines += line;
        lines += command;
        lines += '\n';
    }
    for (const std::string& savegame : withoutBackup_) {
        lines += cp437::toUtf8(words.noBackup.before.text);
        lines += shownText(savegame);
        lines += cp437::toUtf8(words.noBackup.after.text);
        lines += '\n';
    }
    return lines;
}

}  // namespace vantor
