// The program's entry point: the command line, the terminal session and the one place where a
// fatal error ends the run.

#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "app/program.hpp"
#include "backups/backup_tool.hpp"
#include "console/platform_terminal.hpp"
#include "console/text_console.hpp"
#include "savefolder/backup_guard.hpp"
#include "savefolder/backup_store.hpp"
#include "savefolder/fatal_report.hpp"
#include "savefolder/save_folder.hpp"

namespace {

constexpr const char* kUsage =
    "usage: vantor [--help | --version | --no-backup]\n"
    "       vantor [--json] (--backups | --changes N [TIME] | --show N)\n"
    "       vantor --restore N [TIME]\n";

constexpr const char* kHelp =
    "usage: vantor [--help | --version | --no-backup]\n"
    "       vantor [--json] (--backups | --changes N [TIME] | --show N)\n"
    "       vantor --restore N [TIME]\n"
    "\n"
    "Vantor edits the savegames of X-COM Terror from the Deep: money, construction times,\n"
    "base stores, base layouts and soldiers. Start it without arguments in the game's folder,\n"
    "the one that holds the savegame folders GAME_1 to GAME_10. It needs a terminal of at\n"
    "least 80x25 characters. Every change is written into the savegame's files at once.\n"
    "\n"
    "  --help     this text\n"
    "  --version  the version\n";

enum class Outcome { done, fatalError, notInGameFolder };

// The fatal error's line for stderr (a refused or changed file), written once the terminal is
// restored.
std::string gStderrLine;

// The run in the terminal. The session restores the terminal when this returns or throws, so
// the fatal error report is left readable on it.
Outcome runInTerminal(bool backups) {
    vantor::PlatformTerminal platform;
    vantor::TextConsole console(platform.terminal());
    try {
        vantor::BackupGuard guard;
        vantor::SaveFolder folder;
        if (backups && vantor::kBackupsAvailable) folder.setWriteGuard(&guard);
        vantor::runProgram(console, folder);
        console.present();  // the screen as the program left it is the one that stays
        return Outcome::done;
    } catch (const vantor::NotInGameFolder& error) {
        vantor::showFatalReport(console, error);
        return Outcome::notInGameFolder;
    } catch (const vantor::FatalError& error) {
        vantor::showFatalReport(console, error);
        gStderrLine = error.stderrLine;
        return Outcome::fatalError;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kHelp, stdout);
        std::fputs(vantor::kBackupHelp, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("vantor %s\n", VANTOR_VERSION);
        return 0;
    }
    const auto tool =
        vantor::parseToolArguments(std::vector<std::string_view>(argv + 1, argv + argc));
    if (!tool.request) {
        std::fputs(kUsage, stderr);
        std::fprintf(stderr, "vantor: %s\n", tool.error.c_str());
        return 2;
    }
    if (tool.request->command != vantor::ToolRequest::Command::interactive) {
        std::string out, err;
        const int status = vantor::runBackupTool(*tool.request, ".", out, err, std::time(nullptr));
        std::fwrite(out.data(), 1, out.size(), stdout);
        std::fwrite(err.data(), 1, err.size(), stderr);
        return status;
    }
    try {
        switch (runInTerminal(!tool.request->noBackup)) {
            case Outcome::done:
                return 0;
            case Outcome::fatalError:
                if (!gStderrLine.empty()) std::fprintf(stderr, "vantor: %s\n", gStderrLine.c_str());
                return 1;
            case Outcome::notInGameFolder:
                std::fputs(
                    "vantor: start it in the game's folder, the one that holds GAME_1 to "
                    "GAME_10\n",
                    stderr);
                return 1;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vantor: %s\n", error.what());
    }
    return 1;
}
