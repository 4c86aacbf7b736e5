// The program's entry point: the command line, the terminal session and the one place where a
// fatal error ends the run.

#include <cstdio>
#include <cstring>
#include <exception>

#include "app/program.hpp"
#include "app/run_guarded.hpp"
#include "console/platform_terminal.hpp"
#include "console/text_console.hpp"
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

// The run in the terminal. The session restores the terminal when this returns or throws, so
// the fatal error report is left readable on it.
vantor::GuardedRun runInTerminal() {
    vantor::PlatformTerminal platform;
    vantor::TextConsole console(platform.terminal());
    return vantor::runGuarded(console, [&] {
        vantor::SaveFolder folder;
        vantor::runProgram(console, folder);
    });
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
        const vantor::GuardedRun run = runInTerminal();
        if (run.message != nullptr) std::fputs(run.message, stderr);
        return run.exitStatus;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vantor: %s\n", error.what());
    }
    return 1;
}
