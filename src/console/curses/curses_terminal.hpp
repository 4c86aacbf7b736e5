#pragma once
// CursesTerminal: the real terminal behind TextConsole, on ncursesw. Every byte shows as its
// code page 437 glyph in the PC palette; keys arrive as the console expects them (keys.hpp).

#include <array>
#include <optional>
#include <string>

#include "console/curses/terminal_session.hpp"
#include "console/screen.hpp"
#include "console/terminal.hpp"

namespace vantor {

class CursesTerminal final : public Terminal {
  public:
    // Draws on the terminal of `session`, which must outlive it. Sets up the colours: 16 where
    // the terminal has them, else 8 with bright foregrounds in bold, else none.
    explicit CursesTerminal(TerminalSession& session);

    // Sends the cells that differ from what the terminal shows, and the cursor, in one refresh.
    // A terminal smaller than 80x25 shows a short notice instead, until it is large enough.
    void present(const Screen& screen) override;

    // Blocks without using the processor until a key the program knows arrives. Resizes are
    // handled meanwhile; keys typed while the terminal is too small to show the screen are
    // dropped, since the user cannot see what they would do.
    std::string waitKey() override;

    // A pending key, or the empty text; never waits.
    std::string pollKey() override;

    // The terminal's bell.
    void beep() override;

  private:
    struct Look {
        unsigned long attributes = 0;
        short pair = 0;
        bool blank = false;  // black on black where the terminal lacks a pair for it
    };

    std::optional<std::string> nextKey();
    void onResize();
    bool fits() const;
    void showNotice();
    void drawCell(int row, int column, const Cell& cell);
    Look lookOf(Colours colours) const;

    TerminalSession& session_;
    std::array<wchar_t, 256> glyphs_{};
    std::array<Look, 16 * 8> looks_{};
    Screen wanted_{};  // the program's screen as last presented
    Screen front_{};   // what the terminal shows, when frontValid_
    bool frontValid_ = false;
    bool noticeShown_ = false;
};

}  // namespace vantor
