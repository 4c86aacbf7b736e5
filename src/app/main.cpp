// The program's entry point: the command line, the terminal session and the one place where a
// fatal error ends the run.

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "app/program.hpp"
#include "console/platform_terminal.hpp"
#include "console/text_console.hpp"
#include "savefolder/fatal_report.hpp"
#include "savefolder/save_folder.hpp"

namespace {

constexpr const char* kUsage = "usage: vantor [--help | --version]\n";

constexpr const char* kHelp =
    "usage: vantor [--help | --version]\n"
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
Outcome runInTerminal() {
    vantor::PlatformTerminal platform;
    vantor::TextConsole console(platform.terminal());
    try {
        vantor::SaveFolder folder;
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
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("vantor %s\n", VANTOR_VERSION);
        return 0;
    }
    if (argc != 1) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    try {
        switch (runInTerminal()) {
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
