#pragma once
// CursesTerminal: the real terminal behind TextConsole, on ncursesw. Every byte shows as its
// code page 437 glyph in the PC palette; keys arrive as the console expects them (keys.hpp).
//
// curses reads the keyboard and knows the terminal's capabilities; the screen is written from
// those capabilities by a FrameWriter, cell by cell from the difference to what the terminal
// shows. curses' own refresh counts cells rather than bytes: it rewrites short runs of
// unchanged cells with all their colour codes instead of moving the cursor, and resets the
// colours to its own pair 0 after every frame, which made a one-cell cursor move cost five
// times what it needs. curses' own windows are never drawn into, so it never writes a screen.

#include <string>

#include "console/curses/frame_writer.hpp"
#include "console/curses/terminal_session.hpp"
#include "console/screen.hpp"
#include "console/terminal.hpp"

typedef struct _win_st WINDOW;

namespace vantor {

class CursesTerminal final : public Terminal {
  public:
    // Draws on the terminal of `session`, which must outlive it. Sets up the colours: 16 where
    // the terminal has them, else 8 with bright foregrounds in bold, else none. Throws
    // std::runtime_error for a terminal that cannot place its cursor.
    explicit CursesTerminal(TerminalSession& session);
    ~CursesTerminal() override;
    CursesTerminal(const CursesTerminal&) = delete;
    CursesTerminal& operator=(const CursesTerminal&) = delete;

    // Sends the cells that differ from what the terminal shows, and the cursor, in one write.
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
    bool takeKey(std::string& key);
    void onResize();
    bool fits() const;
    void showNotice();
    void redrawAll();
    void send(const std::string& out);

    TerminalSession& session_;
    FrameWriter writer_;
    WINDOW* input_ = nullptr;  // a pad only for reading keys: reading never refreshes a pad
    Screen wanted_{};          // the program's screen as last presented
    bool noticeShown_ = false;
};

}  // namespace vantor
