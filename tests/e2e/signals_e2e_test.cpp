// Ending signals inside every editor of the real program: SIGINT, SIGTERM and SIGHUP restore the
// terminal and end the program with status 128 + the signal, and a write that the program has
// confirmed on the screen is already in the file.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>

#include "e2e/tmux_session.hpp"
#include "support/game_folder.hpp"

namespace vantor::e2e {
namespace {

const std::string kPrompt = "Welches Savedgame soll editiert werden ? (0=QUIT)";
const std::string kMenu = "(8) BASIS-EDITOR";
// Off the alternate screen, and the cursor keys sending their normal codes again.
const std::string kRestoredFormat = "#{alternate_on} #{keypad_cursor_flag}";

// One feature: the keys from the main menu to a confirmed write, the text that confirms it, and
// the file as the write leaves it.
struct Feature {
    const char* name;
    const char* file;
    std::function<void(TmuxSession&)> keysToWrite;
    std::function<bool(const std::vector<std::string>&)> confirmed;
    std::function<std::string(std::string)> written;  // the file before -> after the write
};

bool shows(const std::vector<std::string>& screen, const std::string& text) {
    for (const auto& row : screen) {
        if (row.find(text) != std::string::npos) return true;
    }
    return false;
}

std::function<bool(const std::vector<std::string>&)> showing(std::string text) {
    return [text](const std::vector<std::string>& screen) { return shows(screen, text); };
}

void expectEveryEndingSignalEndsItCleanly(const Feature& f) {
    for (const int number : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(std::string(f.name) + ", signal " + std::to_string(number));
        test::GameFolder game;
        test::writeDemoGame(game);
        const std::string before = game.read(1, f.file);
        TmuxSession session(game.path());
        ASSERT_TRUE(session.waitForText(kPrompt)) << session.screenText();
        session.literal("1");
        session.keys("Enter");
        ASSERT_TRUE(session.waitForText(kMenu)) << session.screenText();
        f.keysToWrite(session);
        ASSERT_TRUE(session.waitUntil(f.confirmed)) << session.screenText();

        session.signal(number);
        EXPECT_EQ(session.waitForExit(), 128 + number) << session.screenText();
        EXPECT_EQ(session.paneFormat(kRestoredFormat), "0 0");
        EXPECT_EQ(game.read(1, f.file), f.written(before));
    }
}

class SignalsE2e : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!tmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
    }
};

TEST_F(SignalsE2e, WhileTheMoneyConfirmationWaits) {
    expectEveryEndingSignalEndsItCleanly(
        {"money", "LIGLOB.DAT", [](TmuxSession& s) { s.keys("1"); },
         showing("Das Geld wurde auf $500,000,000 gesetzt (weiter mit SPACE)"),
         [](std::string bytes) { return bytes.replace(0, 4, "\x00\x65\xCD\x1D", 4); }});
}

TEST_F(SignalsE2e, InTheStoreEditorAfterASave) {
    // Digit 9 gives the first item 900 (bytes 132, 3 at record offset 16); then save.
    expectEveryEndingSignalEndsItCleanly(
        {"store", "BASE.DAT",
         [](TmuxSession& s) {
             s.keys("7");
             ASSERT_TRUE(s.waitForText("Von welcher Basis soll das Lager editiert werden"))
                 << s.screenText();
             s.literal("1");
             s.keys("Enter");
             ASSERT_TRUE(s.waitForText("Lager der Basis: Tiefsee Eins")) << s.screenText();
             s.keys("9 s");
         },
         showing("Lagerdaten sind nun gespeichert !  (Weiter mit SPACE)"),
         [](std::string bytes) { return bytes.replace(16, 2, "\x84\x03", 2); }});
}

TEST_F(SignalsE2e, InTheBaseEditorAfterASave) {
    // All cells emptied, then saved: the 72 layout bytes of record 1 become 255.
    expectEveryEndingSignalEndsItCleanly(
        {"base editor", "BASE.DAT",
         [](TmuxSession& s) {
             s.keys("8");
             ASSERT_TRUE(s.waitForText("Welche Basis soll editiert werden ?")) << s.screenText();
             s.literal("1");
             s.keys("Enter");
             ASSERT_TRUE(s.waitForText("Anlage hinzufügen")) << s.screenText();
             s.keys("l");
             ASSERT_TRUE(s.waitForText("Alle Anlagen dieser Basis löschen ? J / N"))
                 << s.screenText();
             s.keys("j");
             ASSERT_TRUE(s.waitForText("Anlage hinzufügen ║  Alles löschen")) << s.screenText();
             s.keys("s");
             ASSERT_TRUE(s.waitForText("Soll diese Basis gespeichert werden ? J / N"))
                 << s.screenText();
             s.keys("j");
         },
         showing("Basis wurde gespeichert (weiter mit SPACE)"),
         [](std::string bytes) { return bytes.replace(218, 72, std::string(72, '\xFF')); }});
}

TEST_F(SignalsE2e, InTheSoldierEditorAfterAnEdit) {
    // The demo's fourth record is a dead soldier; "w" revives it: rank bytes 10, 11 become 0, 0.
    expectEveryEndingSignalEndsItCleanly(
        {"soldier editor", "SOLDIER.DAT",
         [](TmuxSession& s) {
             s.keys("2");
             ASSERT_TRUE(s.waitForText("Soldat: Jonas Feld")) << s.screenText();
             s.keys("Right Right Right");
             ASSERT_TRUE(s.waitForText("Dieser Soldat ist tot !")) << s.screenText();
             s.keys("w");
         },
         [](const std::vector<std::string>& screen) {
             return shows(screen, "Soldat: ") && !shows(screen, "Dieser Soldat ist tot");
         },
         [](std::string bytes) { return bytes.replace(3 * 70 + 10, 2, std::string(2, '\0')); }});
}

}  // namespace
}  // namespace vantor::e2e
