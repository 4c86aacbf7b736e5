#include "console/curses/curses_terminal.hpp"

#include <curses.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cwchar>
#include <optional>
#include <stdexcept>

#include "console/cp437.hpp"
#include "console/keys.hpp"

namespace vantor {

namespace {

std::string oneKey(char c) {
    return std::string(1, c);
}

// The key text of what curses read, or nothing for a key the program has no use for.
std::optional<std::string> keyText(int kind, wint_t code) {
    if (kind == KEY_CODE_YES) {
        switch (code) {
            case KEY_UP:
                return keys::extended(keys::kUp);
            case KEY_PPAGE:
                return keys::extended(keys::kPageUp);
            case KEY_LEFT:
                return keys::extended(keys::kLeft);
            case KEY_RIGHT:
                return keys::extended(keys::kRight);
            case KEY_DOWN:
                return keys::extended(keys::kDown);
            case KEY_NPAGE:
                return keys::extended(keys::kPageDown);
            case KEY_BACKSPACE:
                return oneKey(keys::kBackspace);
            case KEY_ENTER:
                return oneKey(keys::kEnter);
            default:
                return std::nullopt;
        }
    }
    switch (code) {
        case L'\r':
        case L'\n':
            return oneKey(keys::kEnter);
        case 8:
        case 127:
            return oneKey(keys::kBackspace);
        case 27:
            return oneKey(keys::kEscape);
        default:
            break;
    }
    if (code < 32) return std::nullopt;  // other control keys (Tab, Ctrl-letters)
    // A typed character becomes the code page 437 byte with its glyph: "ä" is 132.
    const auto byte = cp437::byteOf(static_cast<char32_t>(code));
    if (!byte || *byte < 32) return std::nullopt;
    return oneKey(static_cast<char>(*byte));
}

void writeAll(const std::string& bytes) {
    const char* p = bytes.data();
    std::size_t length = bytes.size();
    while (length > 0) {
        const ssize_t n = write(STDOUT_FILENO, p, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // a terminal that is gone shows up as a hang-up while waiting
        p += n;
        length -= static_cast<std::size_t>(n);
    }
}

// SIGWINCH held back while curses reads, let in only while the program sleeps in ppoll: a
// resize can never slip in between "nothing pending" and the sleep.
class ResizeSignalHeld {
  public:
    ResizeSignalHeld() {
        sigset_t held;
        sigemptyset(&held);
        sigaddset(&held, SIGWINCH);
        sigprocmask(SIG_BLOCK, &held, &previous_);
    }
    ~ResizeSignalHeld() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
    ResizeSignalHeld(const ResizeSignalHeld&) = delete;
    ResizeSignalHeld& operator=(const ResizeSignalHeld&) = delete;
    const sigset_t& previous() const { return previous_; }

  private:
    sigset_t previous_{};
};

}  // namespace

CursesTerminal::CursesTerminal(TerminalSession& session) : session_(session) {
    // Keys are read from a pad of their own: reading from a window that curses counts as
    // changed would refresh it. keypad() on it sends nothing, the session turned it on already.
    input_ = newpad(1, 1);
    if (input_ == nullptr) throw std::runtime_error("cannot set up the keyboard");
    keypad(input_, TRUE);
    wtimeout(input_, 0);
    // Whatever curses set up the terminal with is sent now, before the first frame of ours.
    doupdate();
}

CursesTerminal::~CursesTerminal() {
    if (input_ != nullptr) delwin(input_);
}

bool CursesTerminal::fits() const {
    return LINES >= kRows && COLS >= kColumns;
}

void CursesTerminal::send(const std::string& out) {
    if (!out.empty()) writeAll(out);
}

// From a cleared terminal: the cells that are not a blank on black.
void CursesTerminal::redrawAll() {
    send(writer_.clearScreen());
}

void CursesTerminal::present(const Screen& screen) {
    if (!session_.active()) return;
    wanted_ = screen;
    session_.keepScreen(screen);
    if (session_.takeResumed()) {
        // Back from a suspend: curses has drawn its own (empty) screen meanwhile.
        writer_.forget();
        noticeShown_ = false;
    }
    if (!fits()) {
        if (!noticeShown_) showNotice();  // it stays until a resize makes room
        return;
    }
    noticeShown_ = false;
    if (!writer_.knowsScreen()) redrawAll();
    send(writer_.frame(screen));
}

void CursesTerminal::showNotice() {
    noticeShown_ = true;
    std::u32string size;
    for (const char c : std::to_string(COLS) + "x" + std::to_string(LINES)) size += c;
    const std::u32string notice[] = {U"Terminal zu klein", U"nötig: 80x25", U"jetzt: " + size};
    send(writer_.message(notice, LINES, COLS));
}

void CursesTerminal::onResize() {
    if (!fits()) {
        showNotice();
        return;
    }
    // The whole screen again, from a cleared terminal.
    writer_.forget();
    const Screen screen = wanted_;
    present(screen);
}

// Takes one key from curses into `key`; false when none is pending.
bool CursesTerminal::takeKey(std::string& key) {
    for (;;) {
        if (session_.takeResumed()) {
            writer_.forget();
            onResize();
        }
        wint_t code = 0;
        const int kind = wget_wch(input_, &code);
        if (kind == ERR) return false;
        if (kind == KEY_CODE_YES && code == KEY_RESIZE) {
            onResize();
            continue;
        }
        if (!fits()) continue;
        if (auto text = keyText(kind, code)) {
            key = *text;
            return true;
        }
    }
}

std::string CursesTerminal::waitKey() {
    if (!session_.active()) throw std::logic_error("waitKey on a restored terminal");
    const ResizeSignalHeld held;
    for (;;) {
        std::string key;
        if (takeKey(key)) return key;
        pollfd input{STDIN_FILENO, POLLIN, 0};
        const int ready = ppoll(&input, 1, nullptr, &held.previous());
        if (ready > 0 && (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
            session_.endOnHangup();  // the terminal is gone: no key will ever come
        }
    }
}

std::string CursesTerminal::pollKey() {
    if (!session_.active()) return {};
    std::string key;
    takeKey(key);
    return key;
}

void CursesTerminal::beep() {
    if (!session_.active()) return;
    send(writer_.beepCode());
}

}  // namespace vantor
