#pragma once
// The two tables behind textsOf, each in a file of its own, and the groups both share.

#include "shell/tables/texts.hpp"

namespace vantor {

extern const Texts kGermanTexts;
extern const Texts kEnglishTexts;

// The fatal error report's words are the same in both languages.
inline constexpr Texts::FatalReport kFatalReportTexts{
    .error = {"Error", 60},
    .atStep = {" at pgm-ctr:", 60},
};

// The command line speaks English in both languages. Its room is that of the widest line of the
// help, which is printed on the terminal as it is, not on the 80x25 screen.
inline constexpr Texts::CommandLine kCommandLineTexts{
    .usage = {"usage: vantor [--help | --version]\n", 88},
    .help =
        {"usage: vantor [--help | --version]\n"
         "\n"
         "Vantor edits the savegames of X-COM Terror from the Deep: money, construction times,\n"
         "base stores, base layouts and soldiers. Start it without arguments in the game's "
         "folder,\n"
         "the one that holds the savegame folders GAME_1 to GAME_10. It needs a terminal of at\n"
         "least 80x25 characters. Every change is written into the savegame's files at once.\n"
         "\n"
         "  --help     this text\n"
         "  --version  the version\n",
         88},
    .notInGameFolder =
        {"vantor: start it in the game's folder, the one that holds GAME_1 to GAME_10\n", 88},
};

}  // namespace vantor
