#pragma once
// EditorRun: one run of the editor on its own pseudo-terminal, started in the benchmark's game
// folder and driven screen by screen: keys go in, and each step waits for the screen it leads
// to, so a figure is only ever taken on the screen it is meant for.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "pty_session.hpp"
#include "support/vterm/emulated_terminal.hpp"

namespace vantor::bench {

// The keys as an xterm sends them once the program has switched the cursor keys to application
// mode.
namespace keys {
inline constexpr char kUp[] = "\x1bOA";
inline constexpr char kDown[] = "\x1bOB";
inline constexpr char kRight[] = "\x1bOC";
inline constexpr char kLeft[] = "\x1bOD";
inline constexpr char kEnter[] = "\r";
inline constexpr char kEscape[] = "\x1b";
inline constexpr char kSpace[] = " ";
}  // namespace keys

struct Options {
    std::filesystem::path program, trivial, work;
    // With --wine: `program` is vantor.exe, started through this loader (wine) in the
    // benchmark's own prefix (bench/wine.hpp); empty for the Linux program.
    std::filesystem::path launcher;
    int idleSeconds = 10;
    int runs = 20;
    bool verbose = false;
    std::string only;  // one stage by name, for a quick look
    // How long a step waits for the screen its keys lead to (wine starts and draws slower).
    std::chrono::milliseconds stepTimeout = std::chrono::seconds(3);

    bool underWine() const { return !launcher.empty(); }
    // The command line that starts the program.
    std::vector<std::string> command() const;
};

// A test of the screen: true once it shows what a step waits for.
using ScreenTest = std::function<bool(const EmulatedTerminal&)>;

// A screen that was not reached: which one, and what the terminal showed instead.
struct NotReached : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The terminal as text, one row a line, for a report of a screen that did not come.
std::string screenDump(const EmulatedTerminal& s);

// Terminal output with its control bytes made visible: \e for ESC, ^G for BEL.
std::string printable(std::string_view bytes);

// The cost of one key: the bytes it made the program write, the cells it changed, and the
// bytes of repainting every cell of the screen it led to.
struct KeyCost {
    std::uint64_t bytes = 0;
    int changedCells = 0;
    std::uint64_t repaintBytes = 0;
};

// The bytes a program needs to paint all 80x25 cells of `screen` onto a terminal: the cursor
// home, then every cell's glyph in UTF-8, row after row (the terminal wraps by itself), with
// one SGR sequence in the terminal's own setaf/setab form wherever the colours or attributes
// change from the cell before.
std::uint64_t fullRepaintBytes(const EmulatedTerminal& screen);

// Sequences the terminal emulator did not know, over all runs so far: when this is not 0, a
// screen test or a count of changed cells may rest on a misread screen.
long unknownSequences();
// Their kinds, as "CSI 22;0;0t, ...".
std::string unknownSequenceNames();
// Adds the sequences `screen` did not know to those counts (each EditorRun does at its end).
void countUnknownSequences(const EmulatedTerminal& screen);

class EditorRun {
  public:
    // Starts the program in `game` and waits for its selection screen.
    EditorRun(const Options& options, const std::filesystem::path& game);
    ~EditorRun();
    EditorRun(const EditorRun&) = delete;
    EditorRun& operator=(const EditorRun&) = delete;

    PtySession& session() { return session_; }
    const Options& options() const { return options_; }
    const EmulatedTerminal& screen() const { return session_.screen(); }

    // Waits for a screen, at most `timeout` (the options' step timeout without it); throws
    // NotReached when it does not come.
    void expect(const ScreenTest& test, const std::string& name,
                std::optional<std::chrono::milliseconds> timeout = std::nullopt) {
        if (!session_.waitFor(test, timeout.value_or(options_.stepTimeout))) {
            std::string why = name + " did not appear";
            if (options_.verbose) why += "; the terminal showed:\n" + screenDump(screen());
            throw NotReached(why);
        }
    }
    // Sends keys once the terminal has been still for a moment (a lone ESC must not run into
    // the next key) and waits for the screen they lead to.
    void go(std::string_view keys, const ScreenTest& test, const std::string& name) {
        session_.waitQuiet(std::chrono::milliseconds(60));
        session_.send(keys);
        expect(test, name);
    }
    // Waits until the program has sent nothing for a while: its screen is complete.
    void settle() { session_.waitQuiet(std::chrono::milliseconds(150)); }

    // Sends one key once the screen is still and measures what it costs; `after` checks the
    // screen it leads to.
    KeyCost key(std::string_view key, const ScreenTest& after, const std::string& name);

  private:
    const Options& options_;
    PtySession session_;
};

}  // namespace vantor::bench
