#pragma once
// The two tables behind textsOf, each in a file of its own, and the groups both share.

#include "tables/texts.hpp"

namespace vantor {

extern const Texts kGermanTexts;
extern const Texts kEnglishTexts;

// The fatal error report's words are the same in both languages.
inline constexpr Texts::FatalReport kFatalReportTexts{
    .error = {"Error", 60},
    .atStep = {" at pgm-ctr:", 60},
};

// The command line speaks English in both languages, as GNU programs do where no translation
// is installed. Its room is that of a terminal line: no line of the help is wider than 80.
inline constexpr Texts::CommandLine kCommandLineTexts{
    .usage = {"Usage: vantor [OPTION]...\n", 80},
    .help = {"Usage: vantor [OPTION]...\n"
             "Edit the savegames of X-COM Terror from the Deep: money, construction times,\n"
             "base stores, base layouts and soldiers.\n"
             "\n"
             "Start it in the game's folder, the one that holds the savegame folders GAME_1\n"
             "to GAME_10, in a terminal of at least 80x25 characters.\n"
             "The money, the construction times and the soldiers are written into the\n"
             "savegame's files at once; the store and base editors write only when you save\n"
             "(S) or copy a base layout (B).\n"
             "\n"
             "  -h, --help       display this help and exit\n"
             "  -V, --version    output version information and exit\n"
             "      --lang=LANG  speak LANG on every screen: de (German, the default) or en\n"
             "                   (English, with the names of the game's English edition)\n"
             "\n"
             "Exit status: 0 when ended from its menus, 1 after an error, 2 for a wrong\n"
             "command line.\n"
             "Full documentation: man vantor\n",
             80},
    .notInGameFolder =
        {"vantor: start it in the game's folder, the one that holds GAME_1 to GAME_10\n", 80},
};

}  // namespace vantor
