#pragma once
// EmulatedTerminal: an xterm-like terminal (libvterm) that the tests and the benchmark feed
// the program's output to, and then read as the cells a user would see: glyph, colours and
// attributes, the cursor, the bells.

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace vantor::test {

struct TerminalCell {
    static constexpr std::uint8_t kBold = 1, kUnderline = 2, kItalic = 4, kBlink = 8, kReverse = 16,
                                  kStrike = 32;
    char32_t glyph = U' ';  // an erased cell shows a blank
    int foreground = -1;    // palette index 0..255, -1: the terminal's own colour
    int background = -1;
    std::uint8_t attributes = 0;
    friend bool operator==(const TerminalCell&, const TerminalCell&) = default;
};

// The cells of a terminal at one moment, row after row.
struct TerminalPicture {
    int rows = 0, columns = 0;
    std::vector<TerminalCell> cells;
    const TerminalCell& at(int row, int column) const {
        return cells[static_cast<std::size_t>((row - 1) * columns + (column - 1))];
    }
};

class EmulatedTerminal {
  public:
    EmulatedTerminal(int rows, int columns);
    ~EmulatedTerminal();
    EmulatedTerminal(const EmulatedTerminal&) = delete;
    EmulatedTerminal& operator=(const EmulatedTerminal&) = delete;

    // Interprets the bytes as the terminal would; sequences may be split across calls.
    void feed(std::string_view bytes);
    // A new size, as a user resizing the window: what fits stays.
    void resize(int rows, int columns);

    int rows() const { return rows_; }
    int columns() const { return columns_; }
    // The cell at row 1..rows, column 1..columns.
    TerminalCell at(int row, int column) const;
    TerminalPicture picture() const;
    // Row 1..rows as UTF-8, trailing blanks removed.
    std::string rowText(int row) const;
    // True when `utf8` stands within one row.
    bool contains(std::string_view utf8) const;
    // True when `utf8` stands in `row` starting at `column`.
    bool textAt(int row, int column, std::string_view utf8) const;

    int cursorRow() const;  // 1..rows
    int cursorColumn() const;
    long bells() const { return bells_; }
    // Control codes and sequences the emulator did not act on.
    long unknownSequences() const { return unknown_; }
    // Each kind of them, as "CSI 22;0;0t".
    const std::set<std::string>& unknownNames() const { return unknownNames_; }
    static void noteUnknown(void* terminal, std::string what);  // for libvterm's callbacks

    // The number of cells that look different on two pictures of the same size: another glyph,
    // or other colours or attributes where they can be seen (a blank shows only its background
    // and whether it is reversed).
    static int changedCells(const TerminalPicture& a, const TerminalPicture& b);

  private:
    VTerm* vt_ = nullptr;
    VTermScreen* screen_ = nullptr;
    int rows_, columns_;
    long bells_ = 0;
    long unknown_ = 0;
    std::set<std::string> unknownNames_;
};

}  // namespace vantor::test
