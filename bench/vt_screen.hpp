#pragma once
// VtScreen: a small terminal emulator for what curses sends to an xterm-256color terminal. It
// keeps the cells the user would see, so the benchmark can wait for a screen to be complete and
// count the cells a key changed. It knows the cursor, erase, insert/delete, scroll-region and
// colour sequences of that terminal type; anything else is counted in unknownSequences() and
// otherwise ignored, so a figure that rests on a misread screen shows up in the report.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantor::bench {

struct VtCell {
    char32_t glyph = U' ';
    int foreground = -1;  // -1: the terminal's default colour
    int background = -1;
    std::uint8_t attributes = 0;  // kBold, kReverse, ...
    friend bool operator==(const VtCell&, const VtCell&) = default;
};

class VtScreen {
  public:
    static constexpr std::uint8_t kBold = 1, kDim = 2, kItalic = 4, kUnderline = 8, kBlink = 16,
                                  kReverse = 32, kInvisible = 64;

    VtScreen(int rows, int columns);

    // Interprets the bytes as the terminal would; sequences may be split across calls.
    void feed(std::string_view bytes);

    int rows() const { return rows_; }
    int columns() const { return columns_; }
    // The cell at row 1..rows, column 1..columns.
    const VtCell& at(int row, int column) const {
        return cells_[static_cast<std::size_t>((row - 1) * columns_ + (column - 1))];
    }
    // Row 1..rows as UTF-8, trailing blanks removed.
    std::string rowText(int row) const;
    // True when `utf8` stands within one row.
    bool contains(std::string_view utf8) const;
    // True when `utf8` stands in `row` starting at `column`.
    bool textAt(int row, int column, std::string_view utf8) const;

    int cursorRow() const { return row_ + 1; }
    int cursorColumn() const { return column_ + 1; }
    long bells() const { return bells_; }
    long unknownSequences() const { return unknown_; }

    // The number of cells that look different on the two screens (same size): another glyph,
    // or other colours or attributes where they can be seen.
    static int changedCells(const VtScreen& a, const VtScreen& b);

  private:
    enum class State { ground, escape, escapeIntermediate, csi, osc, oscEscape };

    void print(char32_t glyph);
    void control(unsigned char byte);
    void escapeFinal(unsigned char byte);
    void csiFinal(unsigned char byte);
    void selectGraphics();
    void lineFeed();
    void scrollUp(int top, int bottom, int count);
    void scrollDown(int top, int bottom, int count);
    void eraseCells(int row, int from, int to);  // 0-based, to exclusive
    void clampCursor();
    void reset();
    int param(std::size_t index, int fallback) const;
    VtCell blank() const;
    VtCell& cell(int row, int column) {
        return cells_[static_cast<std::size_t>(row * columns_ + column)];
    }

    int rows_, columns_;
    std::vector<VtCell> cells_;
    int row_ = 0, column_ = 0;  // 0-based
    bool wrapPending_ = false;
    int top_ = 0, bottom_;  // scroll region, 0-based, inclusive
    VtCell pen_{};
    bool insertMode_ = false;
    bool lineDrawing_ = false;  // G0 is the DEC line-drawing set
    char32_t lastGlyph_ = U' ';
    struct Saved {
        int row = 0, column = 0;
        VtCell pen{};
        bool lineDrawing = false;
    } saved_{};

    State state_ = State::ground;
    std::string params_;
    std::string intermediates_;
    std::vector<int> numbers_;
    char32_t utf8Glyph_ = 0;
    int utf8Left_ = 0;
    long bells_ = 0;
    long unknown_ = 0;
};

}  // namespace vantor::bench
