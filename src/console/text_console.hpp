#pragma once
// TextConsole: the 80x25 text screen and the keyboard as every screen of the program sees them.
// It draws into its own in-memory screen and shows it through a Terminal when it is about to
// wait for a key.

#include <chrono>
#include <source_location>
#include <string>
#include <string_view>

#include "console/screen.hpp"
#include "console/terminal.hpp"

namespace vantor {

class TextConsole {
  public:
    explicit TextConsole(Terminal& terminal) : terminal_(terminal) {}

    // All rows blank in the current colours, cursor to row 1, column 1.
    void clearScreen();

    // Cursor to row 1..25, column 1..80; any other position throws FatalError 5.
    void moveCursor(int row, int column,
                    std::source_location where = std::source_location::current());

    // Foreground 0..15 and background 0..7 of the PC palette for what is written next.
    void setColours(int foreground, int background);

    // Writes code page 437 bytes at the cursor. The fit rule: a text of at most 80 bytes that
    // would pass column 80 starts on a new line. After column 80 the cursor wraps at once.
    void printText(std::string_view bytes);

    // Cursor to column 1 of the next row; on row 25 the screen scrolls up, the new row blank.
    void newLine();

    // printText of numberText(value) and one blank.
    void printNumber(double value);

    // Places the cursor, prints `bytes` and ends the line: the way every screen line is drawn.
    void printLineAt(int row, int column, std::string_view bytes,
                     std::source_location where = std::source_location::current());

    // Prints the prompt at the cursor (no fit rule), "? " when `askMark` is set, then edits one
    // line: typed characters are echoed (at most 255), Backspace or Left removes the last, ESC
    // erases all, Enter ends it and starts a new line. Returns the line without its leading
    // blanks, cut before its first comma; a line that starts with a double quote gives the text
    // up to the next double quote.
    std::string readText(std::string_view prompt, bool askMark);

    // As readText, but a key without a character whose scan code is in `endKeys` ends the
    // entry at once: the line is dropped (its echo stays), and the key is returned in `endKey`
    // (empty when Enter ended it).
    struct TextOrKey {
        std::string text;
        std::string endKey;
    };
    TextOrKey readTextOrKey(std::string_view prompt, bool askMark, std::string_view endKeys);

    // As readText, but returns parseNumber of the whole line; never fails.
    double readNumber(std::string_view prompt, bool askMark);

    // The next key if one is pending, else the empty text; never waits. While a program loops
    // on it, the screen is shown at most once per display refresh.
    std::string pollKey();

    // Shows the screen, then waits without using the processor for the next key. Right after a
    // loop on pollKey the screen goes out no sooner than one display refresh after the loop's
    // last frame.
    std::string waitKey();

    // Waits until the space bar is pressed; every other key is read and thrown away.
    void awaitSpace();

    // A short tone.
    void beep() { terminal_.beep(); }

    // Shows the screen now.
    void present();

    const Screen& screen() const { return screen_; }
    Colours colours() const { return colours_; }

  private:
    void writeBytes(std::string_view bytes);
    void putGlyph(unsigned char glyph);
    void advanceRow();
    std::string editLine(std::string_view prompt, bool askMark, std::string_view endKeys = {},
                         std::string* endKey = nullptr);
    void eraseLastGlyph();

    Terminal& terminal_;
    Screen screen_{};
    Colours colours_{};
    std::chrono::steady_clock::time_point lastPresent_{};
    bool lastFramePolled_ = false;  // the last frame was sent by pollKey
};

}  // namespace vantor
