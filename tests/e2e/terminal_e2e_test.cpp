// The terminal's owner in the real program and a real terminal: every signal that ends the
// program restores the terminal first, a stop and a continue leave and take back the screen,
// a write over the file-size limit ends in the report, and Ctrl-L draws over what another
// program wrote on the screen.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "e2e/tmux_session.hpp"
#include "support/game_folder.hpp"

namespace vantor::e2e {
namespace {

const std::string kPrompt = "Welches Savedgame soll editiert werden ? (0=QUIT)";
const std::string kBanner = "X-COM Terror from the Deep  Editor Vantor V1.0  by ";
// Off the alternate screen, and the cursor keys sending their normal codes again.
const std::string kRestoredFormat = "#{alternate_on} #{keypad_cursor_flag}";
// A fault signal would leave a core file in the game folder.
const std::string kNoCoreFiles = "ulimit -c 0";

bool shows(const std::vector<std::string>& screen, const std::string& text) {
    for (const auto& row : screen) {
        if (row.find(text) != std::string::npos) return true;
    }
    return false;
}

// Writes on the program's terminal as another program would.
void scribbleOn(TmuxSession& session) {
    const std::string tty = session.paneFormat("#{pane_tty}");
    const int fd = ::open(tty.c_str(), O_WRONLY | O_NOCTTY);
    ASSERT_GE(fd, 0) << "cannot open " << tty;
    const std::string scribble = "\x1b[1;1HSTRAY OUTPUT\x1b[12;30HMORE OF IT";
    EXPECT_EQ(::write(fd, scribble.data(), scribble.size()), static_cast<ssize_t>(scribble.size()));
    ::close(fd);
}

class TerminalE2e : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!tmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
        test::writeDemoGame(game);
    }

    test::GameFolder game;
};

TEST_F(TerminalE2e, QuitAndFaultSignalsRestoreTheTerminalAndEndByTheSignal) {
    for (const int number : {SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
        SCOPED_TRACE("signal " + std::to_string(number));
        TmuxSession session(game.path(), {}, 80, 25, {}, {}, kNoCoreFiles);
        ASSERT_TRUE(session.waitForText(kPrompt)) << session.screenText();
        session.signal(number);
        EXPECT_EQ(session.waitForExit(), 128 + number) << session.screenText();
        EXPECT_EQ(session.paneFormat(kRestoredFormat), "0 0");
        // The last screen is printed again on the normal screen.
        EXPECT_TRUE(shows(session.screen(), kBanner)) << session.screenText();
    }
}

// The pane's program has no job control above it, so the kernel does not stop it on SIGTSTP:
// the program leaves its screen for the stop (in its output, the normal screen), finds itself
// going on and takes the screen back at once.
TEST_F(TerminalE2e, StopLeavesTheScreenAndGoingOnTakesItBack) {
    const auto log = game.path() / "terminal-output";
    TmuxSession session(game.path(), {}, 80, 25, {}, log);
    ASSERT_TRUE(session.waitForText(kPrompt)) << session.screenText();
    const auto selection = session.screen();
    const auto sent = [&] {
        std::ifstream in(log, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const std::size_t before = sent().size();
    session.signal(SIGTSTP);
    ASSERT_TRUE(session.waitUntil([&](const std::vector<std::string>&) {
        const std::string after = sent().substr(before);
        const std::size_t normal = after.find("\x1b[?1049l");
        return normal != std::string::npos &&
               after.find("\x1b[?1049h", normal) != std::string::npos;
    })) << "the stop did not leave the screen and take it back";
    EXPECT_TRUE(session.waitUntil([&](const auto& screen) { return screen == selection; }))
        << session.screenText();
    EXPECT_EQ(session.paneFormat(kRestoredFormat), "1 1");
    session.literal("1");
    session.keys("Enter");
    EXPECT_TRUE(session.waitForText("Du hast Savedgame Nr.: 1 gewählt")) << session.screenText();
}

// Continued after a stop from outside (tmux continues a stopped pane at once, so SIGCONT alone
// stands for it here) while another program wrote on the terminal: the program draws its whole
// screen again.
TEST_F(TerminalE2e, ContinueDrawsTheWholeScreenAgain) {
    TmuxSession session(game.path());
    ASSERT_TRUE(openSavegame(session, 1)) << session.screenText();
    const auto menu = session.screen();
    scribbleOn(session);
    ASSERT_TRUE(session.waitForText("MORE OF IT")) << session.screenText();
    session.signal(SIGCONT);
    EXPECT_TRUE(session.waitUntil([&](const auto& screen) { return screen == menu; }))
        << session.screenText();
}

// With a file-size limit of one block (512 or 1024 bytes, as the shell counts), saving the
// layout of the third base (record 4, at byte 1106 of BASE.DAT) fails as a write: the report, on a
// restored terminal, and nothing written. Backups are off: a limit this small refuses the
// backup first, and the save then stops at its message instead.
TEST_F(TerminalE2e, AWriteOverTheFileSizeLimitEndsInTheReport) {
    const std::string before = game.read(1, "BASE.DAT");
    TmuxSession session(game.path(), {"--no-backup"}, 80, 25, {}, {}, "ulimit -f 1");
    ASSERT_TRUE(openSavegame(session, 1)) << session.screenText();
    session.keys("8");
    ASSERT_TRUE(session.waitForText("Welche Basis soll editiert werden ?")) << session.screenText();
    session.literal("3");
    session.keys("Enter");
    ASSERT_TRUE(session.waitForText("Graben Sieben")) << session.screenText();
    ASSERT_TRUE(session.waitForText("Anlage hinzufügen")) << session.screenText();
    session.keys("l");
    ASSERT_TRUE(session.waitForText("Alle Anlagen dieser Basis löschen ? J / N"));
    session.keys("j");
    ASSERT_TRUE(session.waitForText("Anlage hinzufügen ║  Alles löschen")) << session.screenText();
    session.keys("s");
    ASSERT_TRUE(session.waitForText("Soll diese Basis gespeichert werden ? J / N"));
    session.keys("j");
    EXPECT_EQ(session.waitForExit(), 1) << session.screenText();
    EXPECT_EQ(session.paneFormat(kRestoredFormat), "0 0");
    bool report = false;
    for (const auto& row : session.screen())
        report = report || row.starts_with("Error 61 at pgm-ctr:");
    EXPECT_TRUE(report) << session.screenText();
    EXPECT_EQ(game.read(1, "BASE.DAT"), before);
}

TEST_F(TerminalE2e, CtrlLDrawsTheWholeScreenOverWhatAnotherProgramWrote) {
    TmuxSession session(game.path());
    ASSERT_TRUE(openSavegame(session, 1)) << session.screenText();
    const auto menu = session.screen();
    scribbleOn(session);
    ASSERT_TRUE(session.waitForText("MORE OF IT")) << session.screenText();
    session.bytes("\x0c");
    ASSERT_TRUE(session.waitUntil([&](const std::vector<std::string>& screen) {
        return screen == menu;
    })) << session.screenText();
    // Nothing else changed: the menu still takes its keys.
    session.keys("Escape");
    EXPECT_EQ(session.waitForExit(), 0) << session.screenText();
}

// A program before left the terminal reporting the mouse: the program switches the reports off
// at start, so clicks never reach it as bytes.
TEST_F(TerminalE2e, MouseReportsAreSwitchedOffAtStart) {
    TmuxSession session(game.path(), {}, 80, 25, {}, {},
                        "printf '\\033[?1000h\\033[?1002h\\033[?1006h\\033[?1004h\\033[?2004h'");
    ASSERT_TRUE(session.waitForText(kPrompt)) << session.screenText();
    EXPECT_EQ(session.paneFormat("#{mouse_any_flag}#{mouse_button_flag}#{mouse_standard_flag}"
                                 "#{mouse_sgr_flag}"),
              "0000");
}

// Pasted text (between the bracketed paste markers) is typed into an open line entry.
TEST_F(TerminalE2e, PastedTextIsTypedIntoALineEntry) {
    TmuxSession session(game.path());
    ASSERT_TRUE(session.waitForText(kPrompt)) << session.screenText();
    session.bytes("\x1b[200~4\x1b[201~");
    ASSERT_TRUE(session.waitForText(kPrompt + " 4")) << session.screenText();
    session.keys("Enter");
    EXPECT_TRUE(session.waitForText("Du hast Savedgame Nr.: 4 gewählt")) << session.screenText();
}

}  // namespace
}  // namespace vantor::e2e
