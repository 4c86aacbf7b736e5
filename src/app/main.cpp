// The program's entry point: the command line, the terminal session and the one place where a
// fatal error ends the run.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.hpp"
#include "app/game_search.hpp"
#include "app/program.hpp"
#include "app/run_guarded.hpp"
#include "backups/backup_tool.hpp"
#include "codepage/cp437.hpp"
#include "codepage/shown_text.hpp"
#include "console/platform_terminal.hpp"
#include "console/text_console.hpp"
#include "dos/savegame_files.hpp"
#include "engine/engine_ids.hpp"
#include "engine/engine_user_folder.hpp"
#include "fatal/fatal_error.hpp"
#include "savefolder/backup_store.hpp"
#include "savefolder/file_system.hpp"
#include "savefolder/save_folder.hpp"
#include "savefolder/save_listing.hpp"
#include "shell/engine_catalog.hpp"
#include "tables/interface.hpp"
#ifdef _WIN32
#include "console/win32/win32_terminal_session.hpp"
#include "console/win32/win32_text_output.hpp"
#endif

namespace {

// Where the run works: the folder and what it holds, or the line that says why there is none.
struct StartFolder {
    std::string path = ".";
    vantor::SaveKind kind = vantor::SaveKind::detect;
    std::string refusal;
};

// The working folder, the folder named on the command line, or with --openxcom the engine's
// folder for this game's saves, found by the engine's own rule.
StartFolder startFolder(const vantor::CommandLine& line) {
    StartFolder start;
    if (!line.openxcom) return start;  // a FOLDER was entered like -C DIR
    const std::vector<std::string> candidates = vantor::engineUserFoldersHere();
    const std::optional<std::string> userFolder = vantor::firstExistingFolder(candidates);
    start.kind = vantor::SaveKind::engine;
    start.path = userFolder.value_or(candidates.front()) +
                 std::string(vantor::engineFolderSeparator()) + std::string(vantor::kEngineGameId);
    if (!userFolder || !vantor::firstExistingFolder({start.path})) {
        start.refusal = "vantor: --openxcom: the engine's folder for this game is not there: " +
                        vantor::shownText(start.path) + "\n";
    }
    return start;
}

// Whether the folder at `path` holds the engine's saves and no savegame folder GAME_1 to
// GAME_10: then the tools work on those saves.
bool holdsEngineSaves(const std::string& path) {
    try {
        const vantor::UniqueFd folder = vantor::openGameFolder(vantor::files::pathOf(path));
        for (int slot = 1; slot <= vantor::kSavegameSlots; ++slot) {
            const auto found =
                vantor::findInAnyCase(folder.get(), vantor::savegameFolderName(slot));
            if (!found || !found->empty()) return false;
        }
        const vantor::SaveFolder saves(vantor::files::pathOf(path));
        if (vantor::holdsEngineSaveFile(saves)) return true;
        // Or no save at all now, but backups of saves deleted or renamed since.
        const std::vector<std::string> kept = vantor::BackupStore(folder.get()).subjects();
        return std::any_of(kept.begin(), kept.end(),
                           [](const std::string& name) { return vantor::hasEngineSaveName(name); });
    } catch (const std::exception&) {
        return false;  // the DOS tools say what is wrong with the folder
    }
}

// The folder a printed way back names with -C: the folder the run or the tool works in (`path`:
// the working folder ".", the engine's folder of --openxcom, the folder of a save named by its
// path) as an absolute path; empty where that is the folder the program was started in.
std::string commandFolder(const vantor::CommandLine& line, const std::string& path) {
    const bool entered = !line.enterFolders.empty() || !line.folder.empty();
    if (!entered && !line.openxcom && path == ".") return {};
    const std::string working = vantor::files::workingFolder().value_or(".");
    if (path == ".") return working;
    return std::filesystem::path(path).is_absolute() ? path : working + "/" + path;
}

// A backup command: on the DOS savegames of the working folder, or on the engine's saves of
// the working folder, of the folder of the save named by its path, or of the engine's folder
// (--openxcom).
int runTool(const vantor::CommandLine& line, std::string& out, std::string& err) {
    const std::time_t now = std::time(nullptr);
    std::string save = line.save;
    StartFolder start;
#ifdef _WIN32
    const std::size_t lastSeparator = save.find_last_of("/\\");
#else
    const std::size_t lastSeparator = save.rfind('/');
#endif
    if (const std::size_t slash = lastSeparator; slash != std::string::npos) {
        start.path = slash == 0 ? "/" : save.substr(0, slash);
        save = save.substr(slash + 1);
    } else if (line.openxcom) {
        start = startFolder(line);
        if (!start.refusal.empty()) {
            err += start.refusal;
            return 1;
        }
    }
    if (line.openxcom || !line.save.empty() || holdsEngineSaves(start.path)) {
        std::vector<std::string> names;
        try {
            const vantor::SaveFolder folder(vantor::files::pathOf(start.path));
            for (const vantor::EngineCatalogEntry& entry : vantor::scanEngineSaves(folder)) {
                names.push_back(entry.fileName);
            }
        } catch (const vantor::FatalError& error) {
            err += "vantor: " + vantor::shownText(start.path) + ": " + error.what() + "\n";
            return 1;
        }
        return vantor::runEngineTool(line.tool, save, vantor::files::pathOf(start.path), names, out,
                                     err, now, line.language, commandFolder(line, start.path));
    }
    return vantor::runBackupTool(line.tool, ".", out, err, now, line.language,
                                 commandFolder(line, "."));
}

// The run in the terminal. The session restores the terminal when this returns or throws, so
// the fatal error report is left readable on it.
vantor::GuardedRun runInTerminal(const vantor::Interface& ui, vantor::RunWrites& writes,
                                 const StartFolder& start) {
    const vantor::Texts::TerminalNotice& notice = ui.texts.terminalNotice;
    vantor::PlatformTerminal platform(
        {std::string(notice.tooSmall.text), std::string(notice.needed.text),
         std::string(notice.now.before.text), std::string(notice.now.after.text)});
    vantor::TextConsole console(platform.terminal());
    // A signal that ends the run still leaves the lines of what it wrote below its last screen.
    writes.setNoted([&] { platform.setClosingText(writes.exitLines(ui.texts)); });
    const struct Unnoted {
        vantor::RunWrites& writes;
        ~Unnoted() { writes.setNoted({}); }
    } unnoted{writes};
    return vantor::runGuarded(console, ui.texts, [&] {
        vantor::SaveFolder folder(vantor::files::pathOf(start.path));
        folder.setWriteGuard(&writes);
        vantor::runProgram(console, ui, folder, start.kind);
    });
}

// The folders of -C DIR and of FOLDER entered in turn, as if the program had been started in
// the last; the refusal of the first that cannot be entered, or nothing.
std::string enterFolders(const vantor::CommandLine& line) {
    std::vector<std::string> folders = line.enterFolders;
    if (!line.folder.empty()) folders.push_back(line.folder);
    for (const std::string& folder : folders) {
        if (vantor::files::enterFolder(folder) != 0) {
            return "vantor: " + vantor::shownText(folder) + ": no such folder\n";
        }
    }
    return {};
}

// The folders where a first start found the game (app/game_search.hpp), at most five.
std::vector<std::string> gameFoldersFound() {
    vantor::SearchPlaces places = vantor::searchPlacesHere();
    places.engineFolders = vantor::engineUserFoldersHere();
    std::vector<std::string> savegames;
    for (int slot = 1; slot <= vantor::kSavegameSlots; ++slot) {
        savegames.push_back(vantor::savegameFolderName(slot));
    }
    return vantor::foundGameFolders(
        vantor::searchCandidates(places, vantor::kEngineGameId,
                                 vantor::engineFolderSeparator().front()),
        savegames);
}

#ifdef _WIN32
constexpr bool kWindows = true;
#else
constexpr bool kWindows = false;
#endif

// Writes the UTF-8 `text` on `stream`; false when it could not be written. A Windows console
// is given the characters, a file or a pipe the bytes as they are.
bool put(std::FILE* stream, const std::string& text) {
#ifdef _WIN32
    return vantor::win32::writeStandard(stream, text);
#else
    return std::fputs(text.c_str(), stream) != EOF && std::fflush(stream) == 0;
#endif
}

// Prints `text` on `stream` and gives `status`, or 1 with a report when the text could not be
// written (a full disk, a closed pipe), as GNU programs do. Every control byte but the line
// breaks shows as its glyph: names from the disk, the command line and the environment are in
// these texts.
int answer(std::FILE* stream, const std::string& raw, int status) {
    if (!put(stream, vantor::shownLines(raw))) {
        if (stream != stderr) (void)put(stderr, "vantor: write error\n");
        return 1;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    // The arguments in UTF-8, as on Linux: the narrow argv holds only what the code page can.
    std::vector<std::string> arguments = vantor::win32::utf8Arguments();
    std::vector<char*> words;
    for (std::string& argument : arguments) words.push_back(argument.data());
    words.push_back(nullptr);
    if (!arguments.empty()) {
        argc = static_cast<int>(arguments.size());
        argv = words.data();
    }
#endif
    const vantor::CommandLine line = vantor::parseCommandLine(argc, argv);
    // The one language of the run, for every text from here on.
    const vantor::Interface& ui = vantor::interfaceOf(line.language);
    switch (line.action) {
        case vantor::CommandLine::Action::showHelp:
            return answer(stdout, vantor::helpText(ui.texts), 0);
        case vantor::CommandLine::Action::showVersion:
            return answer(stdout, vantor::versionText(VANTOR_VERSION), 0);
        case vantor::CommandLine::Action::refuse:
            return answer(stderr, vantor::refusalText(line.complaint), vantor::kUsageErrorStatus);
        case vantor::CommandLine::Action::runTool: {
            if (const std::string refusal = enterFolders(line); !refusal.empty()) {
                return answer(stderr, refusal, 1);
            }
            std::string out, err;
            const int status = runTool(line, out, err);
            const int shown = answer(stdout, out, status);
            if (!err.empty()) (void)answer(stderr, err, status);
            return shown;
        }
        case vantor::CommandLine::Action::runEditor:
            break;
    }
    if (const std::string refusal = enterFolders(line); !refusal.empty()) {
        return answer(stderr, refusal, 1);
    }
    const StartFolder start = startFolder(line);
    if (!start.refusal.empty()) return answer(stderr, start.refusal, 1);
#ifdef _WIN32
    // Started from Explorer, the console window would close with the program.
    const vantor::win32::KeyBeforeWindowCloses keepWindow(
        vantor::cp437::toUtf8(ui.texts.terminalNotice.closeWindow.text));
#endif
    // Lives beyond the terminal session: what the run wrote is told on the normal screen,
    // below the last screen, after the terminal is restored.
    vantor::RunWrites writes(!line.tool.noBackup, vantor::BackupGuard(vantor::gameFileNames()));
    writes.setCommandFolder(commandFolder(line, start.path));
    int status = 1;
    try {
        vantor::GuardedRun run = runInTerminal(ui, writes, start);
        if (!run.message.empty()) (void)answer(stderr, run.message, status);
        // Started outside a game folder with none named: where the game was found, each as the
        // command that starts the program there; on Windows, where none was, how to name one.
        if (run.outcome == vantor::GuardedRun::Outcome::notInGameFolder && line.folder.empty() &&
            line.enterFolders.empty() && !line.openxcom) {
            const std::vector<std::string> found = gameFoldersFound();
            if (const std::string hint =
                    vantor::foundFoldersHint(ui.texts.commandLine, found, kWindows);
                !hint.empty()) {
                (void)answer(stderr, hint, status);
            }
#ifdef _WIN32
            // A window of the program's own (a double-click) has no command line to type the
            // command into: a yes starts in the first folder, as `vantor FOLDER` would.
            if (!found.empty() && vantor::win32::consoleWindowIsOwn()) {
                (void)answer(stderr, std::string(ui.texts.commandLine.openFirstFound.text), status);
                const wchar_t key = vantor::win32::keyTypedOnConsole();
                (void)answer(stderr, "\n", status);
                if (vantor::openFoundFolder(line.language, key)) {
                    vantor::CommandLine named = line;
                    named.folder = found.front();
                    if (const std::string refusal = enterFolders(named); !refusal.empty()) {
                        (void)answer(stderr, refusal, status);
                    } else {
                        writes.setCommandFolder(commandFolder(named, "."));
                        run = runInTerminal(ui, writes, StartFolder{});
                        if (!run.message.empty()) (void)answer(stderr, run.message, status);
                    }
                }
            }
#endif
        }
        status = run.exitStatus;
    } catch (const std::exception& error) {
        (void)answer(stderr, std::string("vantor: ") + error.what() + "\n", status);
    }
    const std::string written = writes.exitLines(ui.texts);
    return written.empty() ? status : answer(stdout, written, status);
}
