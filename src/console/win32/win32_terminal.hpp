#pragma once
// The Windows console as the program's terminal: the screen as cells of a console screen buffer
// (code page 437 glyphs as their Unicode characters, the 16 PC colours as console attributes),
// keys from the console's input buffer.

#include <deque>
#include <string>

#include "console/screen.hpp"
#include "console/terminal.hpp"
#include "console/win32/win32_api.hpp"

namespace vantor::win32 {

// The console cell that shows `cell`: the console's attribute bits are the PC palette's
// (blue 1, green 2, red 4, bright 8; background the same, four bits up).
CHAR_INFO consoleCellOf(const Cell& cell);

class Win32Terminal : public Terminal {
  public:
    // Draws into the screen buffer `output` (80x25 cells or more; the screen is its top left
    // corner) and reads keys from the console input `input`, whose mode the caller has set
    // (no line input, no echo, no virtual-terminal input). Neither handle is closed here.
    Win32Terminal(HANDLE input, HANDLE output);

    // Writes the cells that differ from what was shown last, one run per row from the first
    // to the last changed cell, and places the cursor. The first call writes every cell.
    void present(const Screen& screen) override;

    // Blocks in the console's read until a key arrives; never returns empty.
    std::string waitKey() override;

    // Reads what the console has pending and gives the first key of it, or the empty text.
    std::string pollKey() override;

    // 800 Hz for a tenth of a second, or the system's default sound where there is no tone.
    void beep() override;

  private:
    void readEvents(DWORD count);
    void writeRow(int row, int first, int last, const Screen& screen);

    HANDLE input_;
    HANDLE output_;
    Screen shown_{};
    bool shownValid_ = false;
    std::deque<std::string> pending_;  // keys read from the console and not yet given out
};

}  // namespace vantor::win32
