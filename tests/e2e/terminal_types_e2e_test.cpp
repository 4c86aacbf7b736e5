// Terminal types the machine has no terminfo entry for: the program runs with a built-in
// description of the type's family and names it in one line on standard error after the
// terminal is restored. An unset TERM and "dumb" still end with the clear message.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/tmux_session.hpp"
#include "support/game_folder.hpp"

namespace vantor::e2e {
namespace {

namespace fs = std::filesystem;

struct Type {
    const char* term;
    const char* family;
};

// True when `text` stands on the screen, also where it wraps into the next row.
bool shows(const std::vector<std::string>& screen, const std::string& text) {
    std::string all;
    for (const auto& row : screen) all += row;
    return all.find(text) != std::string::npos;
}

TEST(TerminalTypesE2e, ATypeWithoutAnEntryRunsOnItsFamilysBuiltInDescription) {
    if (!tmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
    // Names no terminfo database holds, one of each form that claims the xterm family, and one
    // that claims none.
    const Type types[] = {
        {"xterm-vantor", "xterm"},    {"vantor-kitty", "xterm"}, {"vantor-ghostty", "xterm"},
        {"vantor-256color", "xterm"}, {"vantorterm", "ANSI"},
    };
    test::GameFolder game;
    test::writeDemoGame(game);
    const fs::path emptyTerminfo = game.path() / "terminfo";
    fs::create_directory(emptyTerminfo);
    for (const Type& type : types) {
        SCOPED_TRACE(type.term);
        TmuxSession session(
            game.path(), {}, 80, 25,
            {std::string("TERM=") + type.term, "TERMINFO=" + emptyTerminfo.string()});
        ASSERT_TRUE(openSavegame(session, 1)) << session.screenText();
        ASSERT_TRUE(session.waitForText("(8) BASIS-EDITOR")) << session.screenText();
        session.keys("Escape");
        EXPECT_EQ(session.waitForExit(), 0) << session.screenText();
        const std::string note = std::string("vantor: no terminfo entry for \"") + type.term +
                                 "\", used the built-in " + type.family + " description";
        EXPECT_TRUE(shows(session.screen(), note)) << session.screenText();
    }
}

TEST(TerminalTypesE2e, NoTypeOrDumbEndsWithTheClearMessage) {
    if (!tmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
    test::GameFolder game;
    test::writeDemoGame(game);
    const std::pair<std::string, std::string> cases[] = {
        {"TERM=", "cannot use the terminal type \"\""},
        {"TERM=dumb", "the terminal cannot place its cursor"},
    };
    for (const auto& [variable, message] : cases) {
        SCOPED_TRACE(variable);
        TmuxSession session(game.path(), {}, 80, 25, {variable});
        const auto status = session.waitForExit();
        ASSERT_TRUE(status.has_value());
        EXPECT_NE(*status, 0);
        EXPECT_TRUE(shows(session.screen(), message)) << session.screenText();
        EXPECT_FALSE(shows(session.screen(), "built-in")) << session.screenText();
    }
}

}  // namespace
}  // namespace vantor::e2e
