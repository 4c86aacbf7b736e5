#include "console/curses/terminal_session.hpp"

#include <curses.h>
#include <langinfo.h>
#include <signal.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>

#include "console/cp437.hpp"

// How the last screen stays readable: curses switches to the terminal's alternate screen at
// start-up and back to the normal screen when it ends, which throws the program's screen away.
// Rather than patching the terminal's capabilities, the session prints the kept screen again,
// as plain text, on the normal screen right after curses has ended. That works the same in
// tmux, xterm and the other terminals with an alternate screen, and the shell's earlier output
// stays above it. A terminal without an alternate screen keeps showing the program's screen by
// itself, so there nothing is printed again.
//
// Everything the signal handler touches lives here, in plain static storage, and the handler
// uses only async-signal-safe calls: write, tcsetattr, sigaction, sigprocmask, raise, _exit.

namespace vantor {

namespace {

enum SessionState : int { kInactive, kActive, kRestored };

volatile sig_atomic_t gState = kInactive;
SCREEN* gScreen = nullptr;
termios gShellModes{};      // the terminal's modes before curses
char gRestoreCodes[512]{};  // attributes off, colours off, cursor on, keypad off, normal screen
std::size_t gRestoreLength = 0;
char gResetCodes[64]{};  // attributes off, colours off
std::size_t gResetLength = 0;
bool gReprint = false;  // the terminal has an alternate screen that hides the program's
Screen gKept{};
char gPrintBuffer[kRows * (kColumns * 3 + 2)]{};  // every glyph is at most 3 UTF-8 bytes

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction gPreviousActions[3]{};
bool gHandlersInstalled[3]{};
volatile sig_atomic_t gResumed = 0;
struct sigaction gPreviousContinue {};
std::terminate_handler gPreviousTerminate = nullptr;

// An arrow key can reach the program as ESC and two more bytes a little apart, over a slow
// link; 25 ms is enough to take them as one key and too short for anyone to notice a lone ESC
// waiting (curses would wait a whole second).
constexpr int kEscapeDelayMs = 25;

void writeAll(int fd, const char* bytes, std::size_t length) noexcept {
    while (length > 0) {
        const ssize_t n = write(fd, bytes, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes += n;
        length -= static_cast<std::size_t>(n);
    }
}

std::size_t putUtf8(char32_t c, char* out) noexcept {
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    out[0] = static_cast<char>(0xE0 | (c >> 12));
    out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (c & 0x3F));
    return 3;
}

// A cell the user sees as blank: a blank glyph, or text in the colour of its background.
bool looksBlank(const Cell& cell) noexcept {
    return cell.glyph == ' ' || cell.glyph == 0 ||
           cell.colours.foreground == cell.colours.background;
}

// The kept screen as text, each glyph as itself, rows up to the last one that shows anything,
// trailing blanks left off. Called from the signal handler too: no allocation, no stdio.
void printKeptScreen() noexcept {
    int lastRow = 0;
    for (int row = 1; row <= kRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            if (!looksBlank(gKept.at(row, column))) lastRow = row;
        }
    }
    std::size_t length = 0;
    for (int row = 1; row <= lastRow; ++row) {
        int lastColumn = 0;
        for (int column = 1; column <= kColumns; ++column) {
            if (!looksBlank(gKept.at(row, column))) lastColumn = column;
        }
        for (int column = 1; column <= lastColumn; ++column) {
            const Cell& cell = gKept.at(row, column);
            const char32_t glyph = looksBlank(cell) ? U' ' : cp437::kGlyphs[cell.glyph];
            length += putUtf8(glyph, gPrintBuffer + length);
        }
        gPrintBuffer[length++] = '\r';  // the terminal may still be without output translation
        gPrintBuffer[length++] = '\n';
    }
    writeAll(STDOUT_FILENO, gPrintBuffer, length);
}

// A terminal capability without its padding ("$<5>"), appended to the restore codes.
void addRestoreCode(const char* name) {
    const char* code = tigetstr(const_cast<char*>(name));
    if (code == nullptr || code == reinterpret_cast<const char*>(-1)) return;
    for (const char* p = code; *p != '\0'; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* end = std::strchr(p, '>');
            if (end != nullptr) {
                p = end;
                continue;
            }
        }
        if (gRestoreLength + 1 < sizeof gRestoreCodes) gRestoreCodes[gRestoreLength++] = *p;
    }
}

// The restore of the signal handler: what endwin does, from codes fetched at start-up.
void restoreFromSignal() noexcept {
    writeAll(STDOUT_FILENO, gRestoreCodes, gRestoreLength);
    tcsetattr(STDIN_FILENO, TCSADRAIN, &gShellModes);
    if (gReprint) printKeptScreen();
}

// Restores outside a signal handler. The three signals wait meanwhile, so a handler never runs
// in the middle of endwin; one that arrives finds the terminal restored and only ends the run.
void restoreTerminal() noexcept {
    sigset_t blocked, previous;
    sigemptyset(&blocked);
    for (int s : kSignals) sigaddset(&blocked, s);
    sigprocmask(SIG_BLOCK, &blocked, &previous);
    if (gState == kActive) {
        // The screen is written past curses, which believes the attributes are off: they are,
        // after every frame, and once more here for certain.
        writeAll(STDOUT_FILENO, gResetCodes, gResetLength);
        endwin();
        std::fflush(stdout);
        if (gReprint) printKeptScreen();
        gState = kRestored;
    }
    sigprocmask(SIG_SETMASK, &previous, nullptr);
}

[[noreturn]] void endBySignal(int number) noexcept {
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    sigaction(number, &byDefault, nullptr);
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, number);
    sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
    raise(number);
    _exit(128 + number);  // only if the default action did not end the process
}

extern "C" void onEndingSignal(int number) {
    if (gState == kActive) {
        restoreFromSignal();
        gState = kRestored;
    }
    endBySignal(number);
}

extern "C" void onContinue(int) {
    gResumed = 1;
}

void onTerminate() {
    restoreTerminal();
    if (gPreviousTerminate != nullptr) gPreviousTerminate();
    std::abort();
}

// A signal the program was started with ignored (nohup, a background job) stays ignored.
void installHandlers() {
    struct sigaction action {};
    action.sa_handler = onEndingSignal;
    sigemptyset(&action.sa_mask);
    for (int s : kSignals) sigaddset(&action.sa_mask, s);
    for (int i = 0; i < 3; ++i) {
        sigaction(kSignals[i], nullptr, &gPreviousActions[i]);
        if (gPreviousActions[i].sa_handler == SIG_IGN) continue;
        sigaction(kSignals[i], &action, nullptr);
        gHandlersInstalled[i] = true;
    }
    struct sigaction resumed {};
    resumed.sa_handler = onContinue;
    sigemptyset(&resumed.sa_mask);
    resumed.sa_flags = SA_RESTART;
    sigaction(SIGCONT, &resumed, &gPreviousContinue);
    gResumed = 0;
    gPreviousTerminate = std::set_terminate(onTerminate);
}

void removeHandlers() noexcept {
    for (int i = 0; i < 3; ++i) {
        if (gHandlersInstalled[i]) sigaction(kSignals[i], &gPreviousActions[i], nullptr);
        gHandlersInstalled[i] = false;
    }
    sigaction(SIGCONT, &gPreviousContinue, nullptr);
    std::set_terminate(gPreviousTerminate);
}

bool localeIsUtf8() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

// The glyphs go out as UTF-8: the user's locale when it is a UTF-8 one, else C.UTF-8. Numbers
// follow the program's own rules, so the C conventions stay for them.
void setUpLocale() {
    std::setlocale(LC_ALL, "");
    if (!localeIsUtf8()) std::setlocale(LC_CTYPE, "C.UTF-8");
    std::setlocale(LC_NUMERIC, "C");
}

}  // namespace

TerminalSession::TerminalSession() {
    if (gState != kInactive) throw std::logic_error("only one terminal session at a time");
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        throw std::runtime_error("standard input and output must be a terminal");
    }
    setUpLocale();
    if (tcgetattr(STDIN_FILENO, &gShellModes) != 0) {
        throw std::runtime_error("cannot read the terminal's modes");
    }
    // Before newterm, so curses finds the handlers in place and installs none of its own.
    installHandlers();
    gScreen = newterm(nullptr, stdout, stdin);
    if (gScreen == nullptr) {
        removeHandlers();
        const char* type = std::getenv("TERM");
        throw std::runtime_error(std::string("cannot use the terminal type \"") +
                                 (type != nullptr ? type : "") + "\"");
    }
    set_term(gScreen);
    gRestoreLength = 0;
    gRestoreCodes[gRestoreLength++] = '\x18';  // cancels an escape sequence cut off by a signal
    addRestoreCode("sgr0");                    // attributes off
    addRestoreCode("op");                      // the terminal's own colours
    gResetLength = 0;
    for (std::size_t i = 1; i < gRestoreLength && gResetLength < sizeof gResetCodes; ++i) {
        gResetCodes[gResetLength++] = gRestoreCodes[i];
    }
    addRestoreCode("cnorm");  // the cursor visible
    addRestoreCode("rmkx");   // cursor keys back to their normal codes
    addRestoreCode("rmcup");  // back to the normal screen
    const char* normalScreen = tigetstr(const_cast<char*>("rmcup"));
    gReprint = normalScreen != nullptr && normalScreen != reinterpret_cast<const char*>(-1);
    gKept = Screen{};
    gState = kActive;

    cbreak();  // keys one at a time; Ctrl-C still sends SIGINT
    noecho();
    nonl();  // Enter arrives as 13
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    set_escdelay(kEscapeDelayMs);
}

TerminalSession::~TerminalSession() {
    restoreTerminal();
    removeHandlers();
    gScreen = nullptr;
    gState = kInactive;
}

void TerminalSession::restore() noexcept {
    restoreTerminal();
}

bool TerminalSession::takeResumed() noexcept {
    if (gResumed == 0) return false;
    gResumed = 0;
    return true;
}

bool TerminalSession::active() const noexcept {
    return gState == kActive;
}

void TerminalSession::keepScreen(const Screen& screen) noexcept {
    gKept = screen;
}

void TerminalSession::endOnHangup() noexcept {
    restoreTerminal();
    endBySignal(SIGHUP);
}

}  // namespace vantor
