#include "console/curses/curses_terminal.hpp"

#include <curses.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cwchar>
#include <stdexcept>

#include "console/cp437.hpp"
#include "console/keys.hpp"

namespace vantor {

namespace {

// PC palette numbers have blue in bit 0 and red in bit 2, curses the other way round; PC brown
// (6) is curses yellow.
short cursesColour(int pc) {
    return static_cast<short>(((pc & 1) << 2) | (pc & 2) | ((pc & 4) >> 2) | (pc & 8));
}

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
    for (std::size_t b = 0; b < glyphs_.size(); ++b) {
        const auto glyph = static_cast<wchar_t>(cp437::kGlyphs[b]);
        // A glyph the locale cannot show as one cell would shift the rest of its row.
        glyphs_[b] = wcwidth(glyph) == 1 ? glyph : L'?';
    }

    enum class Palette { none, eight, sixteen };
    Palette palette = Palette::none;
    if (has_colors() && start_color() == OK) {
        if (COLORS >= 16 && COLOR_PAIRS > 16 * 8) {
            palette = Palette::sixteen;
        } else if (COLORS >= 8 && COLOR_PAIRS >= 8 * 8) {
            palette = Palette::eight;
        }
    }
    // Pair fg * 8 + bg; pair 0 is the terminal's own colours, so black on black takes the pair
    // after the last one, where there is one.
    const int foregrounds = palette == Palette::sixteen ? 16 : 8;
    const int spare = foregrounds * 8;
    const auto pairOf = [&](int fg, int bg) { return fg * 8 + bg == 0 ? spare : fg * 8 + bg; };
    if (palette != Palette::none) {
        for (int fg = 0; fg < foregrounds; ++fg) {
            for (int bg = 0; bg < 8; ++bg) {
                const int pair = pairOf(fg, bg);
                if (pair < COLOR_PAIRS)
                    init_pair(static_cast<short>(pair), cursesColour(fg), cursesColour(bg));
            }
        }
    }
    for (int fg = 0; fg < 16; ++fg) {
        for (int bg = 0; bg < 8; ++bg) {
            Look& look = looks_[static_cast<std::size_t>(fg * 8 + bg)];
            if (palette == Palette::none) {
                look.attributes = (fg >= 8 ? A_BOLD : A_NORMAL) | (bg != 0 ? A_REVERSE : A_NORMAL);
                continue;
            }
            const int shown = palette == Palette::sixteen ? fg : fg & 7;
            look.attributes = palette == Palette::eight && fg >= 8 ? A_BOLD : A_NORMAL;
            look.pair = static_cast<short>(pairOf(shown, bg));
            if (look.pair >= COLOR_PAIRS) {
                // Black or dark grey on black without a pair of their own: the blank of light
                // grey on black looks the same as black text, dim light grey near dark grey.
                look.pair = static_cast<short>(pairOf(7, 0));
                look.blank = fg == 0;
                look.attributes = fg == 0 ? A_NORMAL : A_DIM;
            }
        }
    }
}

CursesTerminal::Look CursesTerminal::lookOf(Colours colours) const {
    return looks_[static_cast<std::size_t>((colours.foreground & 15) * 8 +
                                           (colours.background & 7))];
}

bool CursesTerminal::fits() const {
    return LINES >= kRows && COLS >= kColumns;
}

void CursesTerminal::drawCell(int row, int column, const Cell& cell) {
    const Look look = lookOf(cell.colours);
    // Every cell goes out as its glyph: a byte of file data never reaches the terminal as a
    // control code.
    const wchar_t text[2] = {look.blank ? L' ' : glyphs_[cell.glyph], L'\0'};
    cchar_t shown;
    setcchar(&shown, text, static_cast<attr_t>(look.attributes), look.pair, nullptr);
    // The n-string form neither moves the cursor nor wraps, so the bottom right cell is safe.
    mvwadd_wchnstr(stdscr, row - 1, column - 1, &shown, 1);
}

void CursesTerminal::present(const Screen& screen) {
    if (!session_.active()) return;
    wanted_ = screen;
    session_.keepScreen(screen);
    if (!fits()) {
        if (!noticeShown_) showNotice();  // it stays until a resize makes room
        return;
    }
    noticeShown_ = false;
    bool changed = !frontValid_;
    for (int row = 1; row <= kRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            const Cell& cell = screen.at(row, column);
            if (frontValid_ && front_.at(row, column) == cell) continue;
            drawCell(row, column, cell);
            changed = true;
        }
    }
    if (!frontValid_ || front_.cursorRow != screen.cursorRow ||
        front_.cursorColumn != screen.cursorColumn) {
        changed = true;
    }
    front_ = screen;
    frontValid_ = true;
    if (changed) {
        wmove(stdscr, screen.cursorRow - 1, screen.cursorColumn - 1);
        wrefresh(stdscr);
    }
}

void CursesTerminal::showNotice() {
    frontValid_ = false;
    noticeShown_ = true;
    werase(stdscr);
    const std::wstring size = std::to_wstring(COLS) + L"x" + std::to_wstring(LINES);
    const std::wstring lines[] = {L"Terminal zu klein", L"nötig: 80x25", L"jetzt: " + size};
    int row = 0;
    for (const auto& line : lines) {
        if (row >= LINES) break;
        mvwaddnwstr(stdscr, row++, 0, line.c_str(), COLS);
    }
    wmove(stdscr, 0, 0);
    wrefresh(stdscr);
}

void CursesTerminal::onResize() {
    if (!fits()) {
        showNotice();
        return;
    }
    // The whole screen again, from a cleared terminal.
    wclear(stdscr);
    frontValid_ = false;
    const Screen screen = wanted_;
    present(screen);
}

std::optional<std::string> CursesTerminal::nextKey() {
    wtimeout(stdscr, 0);
    for (;;) {
        wint_t code = 0;
        const int kind = wget_wch(stdscr, &code);
        if (kind == ERR) return std::nullopt;
        if (kind == KEY_CODE_YES && code == KEY_RESIZE) {
            onResize();
            continue;
        }
        if (!fits()) continue;
        if (auto key = keyText(kind, code)) return key;
    }
}

std::string CursesTerminal::waitKey() {
    if (!session_.active()) throw std::logic_error("waitKey on a restored terminal");
    const ResizeSignalHeld held;
    for (;;) {
        if (auto key = nextKey()) return *key;
        pollfd input{STDIN_FILENO, POLLIN, 0};
        const int ready = ppoll(&input, 1, nullptr, &held.previous());
        if (ready > 0 && (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
            session_.endOnHangup();  // the terminal is gone: no key will ever come
        }
    }
}

std::string CursesTerminal::pollKey() {
    if (!session_.active()) return {};
    return nextKey().value_or(std::string{});
}

void CursesTerminal::beep() {
    if (session_.active()) ::beep();
}

}  // namespace vantor
