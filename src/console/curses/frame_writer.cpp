#include "console/curses/frame_writer.hpp"

#include <term.h>

#include <cstring>
#include <cwchar>
#include <stdexcept>

#include "console/cp437.hpp"
#include "console/curses/terminal_size.hpp"

namespace vantor {

namespace {

// PC palette numbers have blue in bit 0 and red in bit 2, curses the other way round; PC brown
// (6) is curses yellow.
short cursesColour(int pc) {
    return static_cast<short>(((pc & 1) << 2) | (pc & 2) | ((pc & 4) >> 2) | (pc & 8));
}

// The capabilities the screen is written with, from the terminal's terminfo entry; nullptr
// where the terminal lacks one. One terminal session exists at a time, so one set.
struct Capabilities {
    const char* cup = nullptr;   // cursor to row, column
    const char* hpa = nullptr;   // cursor to column
    const char* vpa = nullptr;   // cursor to row
    const char* cuf = nullptr;   // cursor n columns right
    const char* cuf1 = nullptr;  // cursor one column right
    const char* cub1 = nullptr;  // cursor one column left
    const char* cuu = nullptr;   // cursor n rows up
    const char* cuu1 = nullptr;
    const char* cud = nullptr;  // cursor n rows down
    const char* cud1 = nullptr;
    const char* clear = nullptr;
    const char* sgr0 = nullptr;  // attributes off
    const char* op = nullptr;    // the terminal's own colours
    const char* bold = nullptr;
    const char* rev = nullptr;
    const char* setaf = nullptr;  // foreground in ANSI order (red 1, blue 4)
    const char* setab = nullptr;
    const char* setf = nullptr;  // foreground in PC order (blue 1, red 4), on older terminals
    const char* setb = nullptr;
    const char* rmam = nullptr;  // automatic margins off and on
    const char* smam = nullptr;
    const char* bel = nullptr;
    const char* flash = nullptr;
    const char* ech = nullptr;  // erase n cells from the cursor on
    const char* el = nullptr;   // erase to the end of the row
    const char* il = nullptr;   // insert n blank rows at the cursor's row
    const char* il1 = nullptr;
    const char* dl = nullptr;  // delete n rows from the cursor's row on
    const char* dl1 = nullptr;
};
Capabilities gCaps;

const char* capability(const char* name) {
    const char* code = tigetstr(const_cast<char*>(name));
    return code == reinterpret_cast<const char*>(-1) ? nullptr : code;
}

// tputs hands out one byte at a time, without a context: the text it appends to.
std::string* gSink = nullptr;

int sinkByte(int c) {
    gSink->push_back(static_cast<char>(c));
    return c;
}

// A capability with its padding, appended to `out`.
void putCode(std::string& out, const char* code) {
    if (code == nullptr) return;
    gSink = &out;
    tputs(code, 1, sinkByte);
    gSink = nullptr;
}

void putParameterCode(std::string& out, const char* code, int value) {
    if (code != nullptr) putCode(out, tiparm(code, value));
}

// Unchanged cells between two changed ones on a row are written again rather than skipped
// only when that is shorter; a cursor move is at most this many bytes, and every cell at least
// one, so a longer run of unchanged cells is always skipped.
constexpr int kLongestRewrite = 8;

}  // namespace

FrameWriter::FrameWriter() {
    for (std::size_t b = 0; b < glyphs_.size(); ++b) {
        const char32_t glyph = cp437::kGlyphs[b];
        // A glyph the locale cannot show as one cell would shift the rest of its row.
        cp437::appendUtf8(glyphs_[b], wcwidth(static_cast<wchar_t>(glyph)) == 1 ? glyph : U'?');
    }

    gCaps = Capabilities{};
    gCaps.cup = capability("cup");
    if (gCaps.cup == nullptr) throw std::runtime_error("the terminal cannot place its cursor");
    gCaps.hpa = capability("hpa");
    gCaps.vpa = capability("vpa");
    gCaps.cuf = capability("cuf");
    gCaps.cuf1 = capability("cuf1");
    gCaps.cub1 = capability("cub1");
    gCaps.cuu = capability("cuu");
    gCaps.cuu1 = capability("cuu1");
    gCaps.cud = capability("cud");
    gCaps.cud1 = capability("cud1");
    gCaps.clear = capability("clear");
    gCaps.sgr0 = capability("sgr0");
    gCaps.op = capability("op");
    gCaps.bold = capability("bold");
    gCaps.rev = capability("rev");
    gCaps.setaf = capability("setaf");
    gCaps.setab = capability("setab");
    gCaps.setf = capability("setf");
    gCaps.setb = capability("setb");
    gCaps.rmam = capability("rmam");
    gCaps.smam = capability("smam");
    gCaps.bel = capability("bel");
    gCaps.flash = capability("flash");
    gCaps.ech = capability("ech");
    gCaps.el = capability("el");
    gCaps.il = capability("il");
    gCaps.il1 = capability("il1");
    gCaps.dl = capability("dl");
    gCaps.dl1 = capability("dl1");
    const bool ansiColours = gCaps.setaf != nullptr && gCaps.setab != nullptr;
    const bool pcColours = gCaps.setf != nullptr && gCaps.setb != nullptr;
    eraseKeepsColour_ = tigetflag(const_cast<char*>("bce")) > 0;
    // With automatic margins, a cell written in the last column moves the cursor to the next
    // row, and in the bottom right corner scrolls the screen, unless the terminal holds the
    // cursor there until the next character (xenl), as xterm does.
    lastCellUnsafe_ =
        tigetflag(const_cast<char*>("am")) > 0 && tigetflag(const_cast<char*>("xenl")) <= 0;

    // No colour pairs are needed, since the colours are set directly (start_color would queue
    // a colour reset of curses' own, to be sent at an unknown moment).
    enum class Palette { none, eight, sixteen };
    Palette palette = Palette::none;
    const int colours = tigetnum(const_cast<char*>("colors"));
    if (ansiColours || pcColours) {
        if (colours >= 16) {
            palette = Palette::sixteen;
        } else if (colours >= 8) {
            palette = Palette::eight;
        }
    }
    colours_ = palette != Palette::none;
    // PC palette numbers have blue in bit 0 and red in bit 2, ANSI ones the other way round;
    // PC brown (6) is ANSI yellow. setf and setb take the PC order itself.
    const auto terminalColour = [&](int pc) {
        return ansiColours ? cursesColour(pc) : static_cast<short>(pc);
    };
    for (int fg = 0; fg < 16; ++fg) {
        for (int bg = 0; bg < 8; ++bg) {
            Look& look = looks_[static_cast<std::size_t>(fg * 8 + bg)];
            if (palette == Palette::none) {
                look.bold = fg >= 8;
                look.reverse = bg != 0;
                continue;
            }
            look.foreground = terminalColour(palette == Palette::sixteen ? fg : fg & 7);
            look.background = terminalColour(bg);
            look.bold = palette == Palette::eight && fg >= 8;
        }
    }
}

const FrameWriter::Look& FrameWriter::lookOf(const Cell& cell) const {
    return looks_[static_cast<std::size_t>((cell.colours.foreground & 15) * 8 +
                                           (cell.colours.background & 7))];
}

// Two cells that look the same: blanks differ only by their background.
bool FrameWriter::sameOnScreen(const Cell& a, const Cell& b) const {
    const std::string& glyph = glyphs_[a.glyph];
    if (glyph != glyphs_[b.glyph]) return false;
    const Look& la = lookOf(a);
    const Look& lb = lookOf(b);
    if (glyph != " ") return la == lb;
    return la.background == lb.background && la.reverse == lb.reverse &&
           (!la.reverse || la.bold == lb.bold);
}

namespace {

// The shorter of two codes; an empty one stands for none.
void keepShorter(std::string& best, std::string code) {
    if (!code.empty() && (best.empty() || code.size() < best.size())) best = std::move(code);
}

// The shortest code that moves the cursor along its row, from column `from` to `to` (1-based,
// different); empty where the terminal has none.
std::string alongRow(int from, int to) {
    std::string best;
    std::string code;
    if (to == from - 1) {
        putCode(code, gCaps.cub1);
    } else if (to == from + 1 && gCaps.cuf1 != nullptr) {
        putCode(code, gCaps.cuf1);
    } else if (to > from) {
        putParameterCode(code, gCaps.cuf, to - from);
    }
    keepShorter(best, std::move(code));
    code.clear();
    putParameterCode(code, gCaps.hpa, to - 1);
    keepShorter(best, std::move(code));
    return best;
}

// The same up or down a column. A new line is never used: the terminal driver may turn it
// into a carriage return as well.
std::string alongColumn(int from, int to) {
    std::string best;
    std::string code;
    if (to == from - 1) {
        putCode(code, gCaps.cuu1);
    } else if (to < from) {
        putParameterCode(code, gCaps.cuu, from - to);
    } else if (to == from + 1 && gCaps.cud1 != nullptr &&
               std::strchr(gCaps.cud1, '\n') == nullptr) {
        putCode(code, gCaps.cud1);
    }
    keepShorter(best, std::move(code));
    code.clear();
    if (to > from) putParameterCode(code, gCaps.cud, to - from);
    keepShorter(best, std::move(code));
    code.clear();
    putParameterCode(code, gCaps.vpa, to - 1);
    keepShorter(best, std::move(code));
    return best;
}

}  // namespace

// The shortest code that takes the cursor from where the pen is to row, column (1-based).
std::string FrameWriter::moveCode(const Pen& pen, int row, int column) const {
    if (pen.row == row && pen.column == column) return {};
    std::string best;
    putCode(best, tiparm(gCaps.cup, row - 1, column - 1));
    if (pen.row == 0) return best;
    if (pen.row == row) {
        keepShorter(best, alongRow(pen.column, column));
        return best;
    }
    const std::string vertical = alongColumn(pen.row, row);
    if (vertical.empty()) return best;
    if (pen.column == column) {
        keepShorter(best, vertical);
    } else {
        const std::string horizontal = alongRow(pen.column, column);
        if (!horizontal.empty()) keepShorter(best, vertical + horizontal);
    }
    return best;
}

void FrameWriter::moveTo(std::string& out, Pen& pen, int row, int column) const {
    out += moveCode(pen, row, column);
    pen.row = row;
    pen.column = column;
}

void FrameWriter::setLook(std::string& out, Pen& pen, const Look& look) const {
    if (pen.look == look) return;
    const Look& now = pen.look;
    // Attributes go off only all together, and that may take the colours with them.
    if (now.foreground == Look::kUnknown || (now.bold && !look.bold) ||
        (now.reverse && !look.reverse) || (look.foreground < 0 && now.foreground >= 0) ||
        (look.background < 0 && now.background >= 0)) {
        putCode(out, gCaps.sgr0);
        pen.look = Look{};
        if (colours_) {
            pen.look.foreground = Look::kUnknown;
            pen.look.background = Look::kUnknown;
        }
    }
    if (look.bold && !pen.look.bold) putCode(out, gCaps.bold);
    if (look.reverse && !pen.look.reverse) putCode(out, gCaps.rev);
    if (look.foreground >= 0 && look.foreground != pen.look.foreground) {
        putParameterCode(out, gCaps.setaf != nullptr ? gCaps.setaf : gCaps.setf, look.foreground);
    }
    if (look.background >= 0 && look.background != pen.look.background) {
        putParameterCode(out, gCaps.setab != nullptr ? gCaps.setab : gCaps.setb, look.background);
    }
    pen.look = look;
}

// Attributes off and the terminal's own colours, as every frame leaves the terminal: whatever
// else writes to it (the shell after a suspend) starts from there.
void FrameWriter::resetLook(std::string& out, Pen& pen) const {
    if (pen.look == Look{}) return;
    putCode(out, gCaps.sgr0);
    if (colours_) putCode(out, gCaps.op);
    pen.look = Look{};
}

void FrameWriter::putCell(std::string& out, Pen& pen, int row, int column, const Cell& cell) const {
    const bool corner = row == kRows && column == kColumns;
    if (corner && lastCellUnsafe_ && (gCaps.rmam == nullptr || gCaps.smam == nullptr)) {
        return;  // left as it is rather than scroll the whole screen
    }
    moveTo(out, pen, row, column);
    setLook(out, pen, lookOf(cell));
    if (corner && lastCellUnsafe_) putCode(out, gCaps.rmam);
    // Every cell goes out as its glyph: a byte of file data never reaches the terminal as a
    // control code.
    out += glyphs_[cell.glyph];
    if (corner && lastCellUnsafe_) putCode(out, gCaps.smam);
    // After the last column terminals differ in where the cursor is.
    pen.column = column < kColumns ? column + 1 : 0;
    if (pen.column == 0) pen.row = 0;
}

// Erased cells are blanks on the present background where the terminal erases with it, or in
// the terminal's own colours where the program uses none.
bool FrameWriter::erasesToLook(const Look& look) const {
    return !look.reverse && (!colours_ || eraseKeepsColour_);
}

// A run of blanks from `column` on, erased with one code where that is shorter than writing
// them; `column` moves past the run.
bool FrameWriter::eraseBlanks(std::string& out, const Screen& screen, int row, int& column) {
    const Cell& cell = screen.at(row, column);
    const Look& look = lookOf(cell);
    if (glyphs_[cell.glyph] != " " || !erasesToLook(look)) return false;
    int last = column;
    while (last < kColumns && sameOnScreen(screen.at(row, last + 1), cell)) ++last;
    const int count = last - column + 1;
    std::string code;
    if (last == kColumns) putCode(code, gCaps.el);
    if (code.empty()) putParameterCode(code, gCaps.ech, count);
    if (code.empty() || static_cast<int>(code.size()) >= count) return false;
    moveTo(out, pen_, row, column);
    setLook(out, pen_, look);
    out += code;  // the cursor stays where it is
    column = last + 1;
    return true;
}

// Rows of the screen that are rows of the terminal moved up or down: the terminal moves them
// itself (deleting rows above them and inserting as many below, or the other way round),
// instead of being sent every cell again, as a list that scrolls by a row does.
bool FrameWriter::scrollRows(std::string& out, const Screen& screen) {
    const bool canInsert = gCaps.il != nullptr || gCaps.il1 != nullptr;
    const bool canDelete = gCaps.dl != nullptr || gCaps.dl1 != nullptr;
    const Look& black = looks_[7 * 8 + 0];
    if (!canInsert || !canDelete || !erasesToLook(black)) return false;
    const auto sameRow = [&](const Screen& a, int rowA, const Screen& b, int rowB) {
        for (int column = 1; column <= kColumns; ++column) {
            if (!sameOnScreen(a.at(rowA, column), b.at(rowB, column))) return false;
        }
        return true;
    };
    // The longest block of rows that the terminal shows `shift` rows further down (or up, for
    // a negative shift), counted by the rows in it that changed.
    int bestGain = 0, bestShift = 0, bestFirst = 0, bestLast = 0;
    constexpr int kLargestShift = 3;
    for (int shift = -kLargestShift; shift <= kLargestShift; ++shift) {
        if (shift == 0) continue;
        int first = 0, gain = 0;
        for (int row = 1; row <= kRows + 1; ++row) {
            const int from = row + shift;
            const bool moved =
                row <= kRows && from >= 1 && from <= kRows && sameRow(screen, row, front_, from);
            if (moved) {
                if (first == 0) first = row;
                if (!sameRow(screen, row, front_, row)) ++gain;
                continue;
            }
            if (first != 0 && gain > bestGain) {
                bestGain = gain;
                bestShift = shift;
                bestFirst = first;
                bestLast = row - 1;
            }
            first = 0;
            gain = 0;
        }
    }
    if (bestGain == 0) return false;
    const int count = bestShift > 0 ? bestShift : -bestShift;
    const auto rowsCode = [&](const char* many, const char* one) {
        std::string code;
        if (many != nullptr && (count > 1 || one == nullptr)) {
            putParameterCode(code, many, count);
        } else {
            for (int i = 0; i < count; ++i) putCode(code, one);
        }
        return code;
    };
    const std::string insert = rowsCode(gCaps.il, gCaps.il1);
    const std::string remove = rowsCode(gCaps.dl, gCaps.dl1);
    // The new rows come in as blanks on black; the cursor's column is not certain afterwards.
    setLook(out, pen_, black);
    const int top = bestShift > 0 ? bestFirst : bestFirst + bestShift;
    const int below = bestLast + 1;
    moveTo(out, pen_, top, 1);
    out += bestShift > 0 ? remove : insert;
    pen_.row = 0;
    if (below <= LINES) {
        moveTo(out, pen_, below, 1);
        out += bestShift > 0 ? insert : remove;
        pen_.row = 0;
    }
    // The terminal's rows as they are now.
    const Screen before = front_;
    for (int row = top; row < below; ++row) {
        const int from = row + bestShift;
        for (int column = 1; column <= kColumns; ++column) {
            front_.at(row, column) = from >= bestFirst + bestShift && from <= bestLast + bestShift
                                         ? before.at(from, column)
                                         : Cell{};
        }
    }
    if (bestShift > 0) {
        for (int row = bestLast + 1; row <= bestLast + bestShift; ++row) {
            for (int column = 1; column <= kColumns; ++column) front_.at(row, column) = Cell{};
        }
    }
    return true;
}

std::string FrameWriter::clearScreen() {
    std::string out;
    resetLook(out, pen_);
    pen_.row = 0;
    if (gCaps.clear != nullptr) {
        // Where clearing fills with the present background, black is set first, so the cleared
        // screen is blanks on black like most of the program's screens.
        const Look& black = looks_[7 * 8 + 0];
        if (colours_ && eraseKeepsColour_) setLook(out, pen_, black);
        putCode(out, gCaps.clear);
        pen_.row = 1;
        pen_.column = 1;
        front_ = Screen{};
        frontValid_ = !colours_ || eraseKeepsColour_;
    } else {
        frontValid_ = false;
    }
    return out;
}

// The codes of one way to turn what the terminal shows into `screen`: cell by cell.
std::string FrameWriter::changes(const Screen& screen) {
    std::string out;
    for (int row = 1; row <= kRows; ++row) {
        int column = 1;
        while (column <= kColumns) {
            const Cell& cell = screen.at(row, column);
            if (frontValid_ && sameOnScreen(front_.at(row, column), cell)) {
                ++column;
                continue;
            }
            // A short run of unchanged cells after the pen on this row may cost less written
            // again than skipped.
            if (pen_.row == row && pen_.column != 0 && pen_.column < column &&
                column - pen_.column <= kLongestRewrite) {
                std::string rewritten;
                Pen through = pen_;
                for (int c = pen_.column; c < column; ++c) {
                    putCell(rewritten, through, row, c, screen.at(row, c));
                }
                setLook(rewritten, through, lookOf(cell));
                std::string moved;
                Pen jumped = pen_;
                moveTo(moved, jumped, row, column);
                setLook(moved, jumped, lookOf(cell));
                if (rewritten.size() < moved.size()) {
                    out += rewritten;
                    pen_ = through;
                }
            }
            if (eraseBlanks(out, screen, row, column)) continue;
            putCell(out, pen_, row, column, cell);
            ++column;
        }
    }
    moveTo(out, pen_, screen.cursorRow, screen.cursorColumn);
    resetLook(out, pen_);
    return out;
}

std::string FrameWriter::frame(const Screen& screen) {
    // Rows that moved are moved by the terminal where that makes the frame shorter.
    const Pen penBefore = pen_;
    const Screen frontBefore = front_;
    std::string out = changes(screen);
    if (frontValid_) {
        const Pen penAfter = pen_;  // the cursor in its place, attributes off, either way
        pen_ = penBefore;
        front_ = frontBefore;
        std::string scrolled;
        if (scrollRows(scrolled, screen)) scrolled += changes(screen);
        if (!scrolled.empty() && scrolled.size() < out.size()) out.swap(scrolled);
        pen_ = penAfter;
    }
    front_ = screen;
    frontValid_ = true;
    return out;
}

std::string FrameWriter::message(std::span<const std::u32string> text, int height, int width) {
    frontValid_ = false;
    std::string out;
    resetLook(out, pen_);
    putCode(out, gCaps.clear);
    int row = 0;
    for (const auto& line : text) {
        if (row >= height) break;
        putCode(out, tiparm(gCaps.cup, row++, 0));
        for (std::size_t i = 0; i < line.size() && static_cast<int>(i) < width; ++i) {
            // The last column is left alone: the cursor would wrap there.
            if (static_cast<int>(i) == width - 1) break;
            cp437::appendUtf8(out, line[i]);
        }
    }
    putCode(out, tiparm(gCaps.cup, 0, 0));
    pen_ = Pen{};
    return out;
}

void FrameWriter::forget() {
    pen_ = Pen{};
    frontValid_ = false;
}

std::string FrameWriter::beepCode() const {
    std::string out;
    putCode(out, gCaps.bel != nullptr ? gCaps.bel : gCaps.flash);
    return out;
}

}  // namespace vantor
