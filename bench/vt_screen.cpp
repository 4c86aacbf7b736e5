#include "vt_screen.hpp"

#include <algorithm>

namespace vantor::bench {

namespace {

// The DEC line-drawing set, for a terminal told to use it with ESC ( 0.
char32_t lineDrawingGlyph(unsigned char c) {
    switch (c) {
        case '`':
            return U'◆';
        case 'a':
            return U'▒';
        case 'f':
            return U'°';
        case 'g':
            return U'±';
        case 'j':
            return U'┘';
        case 'k':
            return U'┐';
        case 'l':
            return U'┌';
        case 'm':
            return U'└';
        case 'n':
            return U'┼';
        case 'q':
            return U'─';
        case 't':
            return U'├';
        case 'u':
            return U'┤';
        case 'v':
            return U'┴';
        case 'w':
            return U'┬';
        case 'x':
            return U'│';
        case '~':
            return U'·';
        default:
            return c;
    }
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        const int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t c = length == 1   ? b
                     : length == 2 ? (b & 0x1F)
                     : length == 3 ? (b & 0x0F)
                                   : (b & 7);
        for (int k = 1; k < length && i + static_cast<std::size_t>(k) < text.size(); ++k) {
            c = (c << 6) |
                (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3F);
        }
        out += c;
        i += static_cast<std::size_t>(length);
    }
    return out;
}

// What the user sees of a cell: the glyph, and the colours with reverse video applied.
struct Look {
    char32_t glyph;
    int foreground, background;
    std::uint8_t attributes;
    friend bool operator==(const Look&, const Look&) = default;
};

Look lookOf(const VtCell& c) {
    int fg = c.foreground, bg = c.background;
    if (c.attributes & VtScreen::kReverse) std::swap(fg, bg);
    const auto attributes = static_cast<std::uint8_t>(c.attributes & ~VtScreen::kReverse);
    if (c.glyph == U' ' && !(attributes & VtScreen::kUnderline)) {
        return Look{U' ', 0, bg, 0};  // a blank shows its background only
    }
    return Look{c.glyph, fg, bg, attributes};
}

}  // namespace

VtScreen::VtScreen(int rows, int columns)
    : rows_(rows),
      columns_(columns),
      cells_(static_cast<std::size_t>(rows * columns)),
      bottom_(rows - 1) {}

void VtScreen::reset() {
    std::fill(cells_.begin(), cells_.end(), VtCell{});
    row_ = column_ = 0;
    wrapPending_ = false;
    top_ = 0;
    bottom_ = rows_ - 1;
    pen_ = VtCell{};
    insertMode_ = false;
    lineDrawing_ = false;
}

VtCell VtScreen::blank() const {
    VtCell c;
    c.background = pen_.background;  // erasing uses the current background (bce)
    return c;
}

void VtScreen::feed(std::string_view bytes) {
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        switch (state_) {
            case State::ground:
                if (utf8Left_ > 0) {
                    if ((b & 0xC0) == 0x80) {
                        utf8Glyph_ = (utf8Glyph_ << 6) | (b & 0x3F);
                        if (--utf8Left_ == 0) print(utf8Glyph_);
                        continue;
                    }
                    utf8Left_ = 0;
                    ++unknown_;  // a sequence cut short: drop it and read the byte afresh
                }
                if (b == 0x1B) {
                    state_ = State::escape;
                    intermediates_.clear();
                } else if (b < 0x20 || b == 0x7F) {
                    control(b);
                } else if (b < 0x80) {
                    print(lineDrawing_ ? lineDrawingGlyph(b) : b);
                } else if (b >= 0xC0) {
                    utf8Left_ = b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
                    utf8Glyph_ = b < 0xE0 ? (b & 0x1F) : b < 0xF0 ? (b & 0x0F) : (b & 7);
                } else {
                    ++unknown_;
                }
                break;
            case State::escape:
                if (b == '[') {
                    state_ = State::csi;
                    params_.clear();
                    intermediates_.clear();
                } else if (b == ']') {
                    state_ = State::osc;
                } else if (b >= 0x20 && b <= 0x2F) {
                    intermediates_ += static_cast<char>(b);
                    state_ = State::escapeIntermediate;
                } else {
                    state_ = State::ground;
                    escapeFinal(b);
                }
                break;
            case State::escapeIntermediate:
                if (b >= 0x20 && b <= 0x2F) {
                    intermediates_ += static_cast<char>(b);
                } else {
                    state_ = State::ground;
                    if (intermediates_ == "(") {
                        lineDrawing_ = b == '0';
                    } else if (intermediates_ != ")" && intermediates_ != "*" &&
                               intermediates_ != "+") {
                        ++unknown_;
                    }
                }
                break;
            case State::csi:
                if (b >= 0x30 && b <= 0x3F) {
                    params_ += static_cast<char>(b);
                } else if (b >= 0x20 && b <= 0x2F) {
                    intermediates_ += static_cast<char>(b);
                } else if (b >= 0x40 && b <= 0x7E) {
                    state_ = State::ground;
                    csiFinal(b);
                } else if (b < 0x20) {
                    control(b);  // controls act in the middle of a sequence too
                } else {
                    state_ = State::ground;
                    ++unknown_;
                }
                break;
            case State::osc:
                if (b == 0x07) state_ = State::ground;
                if (b == 0x1B) state_ = State::oscEscape;
                break;
            case State::oscEscape:
                state_ = b == '\\' ? State::ground : State::osc;
                break;
        }
    }
}

void VtScreen::print(char32_t glyph) {
    if (wrapPending_) {
        wrapPending_ = false;
        column_ = 0;
        lineFeed();
    }
    if (insertMode_) {
        auto rowStart = cells_.begin() + row_ * columns_;
        std::move_backward(rowStart + column_, rowStart + columns_ - 1, rowStart + columns_);
    }
    VtCell c = pen_;
    c.glyph = glyph;
    cell(row_, column_) = c;
    lastGlyph_ = glyph;
    if (column_ == columns_ - 1) {
        wrapPending_ = true;  // the cursor stays in the last column until the next glyph
    } else {
        ++column_;
    }
}

void VtScreen::control(unsigned char byte) {
    switch (byte) {
        case 0x07:
            ++bells_;
            break;
        case 0x08:
            if (column_ > 0) --column_;
            wrapPending_ = false;
            break;
        case 0x09:
            column_ = std::min(columns_ - 1, (column_ / 8 + 1) * 8);
            wrapPending_ = false;
            break;
        case 0x0A:
        case 0x0B:
        case 0x0C:
            lineFeed();
            break;
        case 0x0D:
            column_ = 0;
            wrapPending_ = false;
            break;
        case 0x0E:
        case 0x0F:
        case 0x00:
            break;
        default:
            ++unknown_;
            break;
    }
}

void VtScreen::lineFeed() {
    wrapPending_ = false;
    if (row_ == bottom_) {
        scrollUp(top_, bottom_, 1);
    } else if (row_ < rows_ - 1) {
        ++row_;
    }
}

void VtScreen::scrollUp(int top, int bottom, int count) {
    count = std::min(count, bottom - top + 1);
    auto first = cells_.begin() + top * columns_;
    auto last = cells_.begin() + (bottom + 1) * columns_;
    std::move(first + count * columns_, last, first);
    std::fill(last - count * columns_, last, blank());
}

void VtScreen::scrollDown(int top, int bottom, int count) {
    count = std::min(count, bottom - top + 1);
    auto first = cells_.begin() + top * columns_;
    auto last = cells_.begin() + (bottom + 1) * columns_;
    std::move_backward(first, last - count * columns_, last);
    std::fill(first, first + count * columns_, blank());
}

void VtScreen::eraseCells(int row, int from, int to) {
    for (int c = std::max(0, from); c < std::min(to, columns_); ++c) cell(row, c) = blank();
}

void VtScreen::clampCursor() {
    row_ = std::clamp(row_, 0, rows_ - 1);
    column_ = std::clamp(column_, 0, columns_ - 1);
    wrapPending_ = false;
}

void VtScreen::escapeFinal(unsigned char byte) {
    switch (byte) {
        case '7':
            saved_ = Saved{row_, column_, pen_, lineDrawing_};
            break;
        case '8':
            row_ = saved_.row;
            column_ = saved_.column;
            pen_ = saved_.pen;
            lineDrawing_ = saved_.lineDrawing;
            clampCursor();
            break;
        case 'D':
            lineFeed();
            break;
        case 'E':
            column_ = 0;
            lineFeed();
            break;
        case 'M':
            wrapPending_ = false;
            if (row_ == top_) {
                scrollDown(top_, bottom_, 1);
            } else if (row_ > 0) {
                --row_;
            }
            break;
        case 'c':
            reset();
            break;
        case '=':
        case '>':
        case '\\':
            break;
        default:
            ++unknown_;
            break;
    }
}

int VtScreen::param(std::size_t index, int fallback) const {
    if (index >= numbers_.size() || numbers_[index] <= 0) return fallback;
    return numbers_[index];
}

void VtScreen::csiFinal(unsigned char byte) {
    const char marker = !params_.empty() && (params_[0] < '0' || params_[0] > ';') ? params_[0] : 0;
    numbers_.clear();
    {
        int value = -1;
        for (char c : params_) {
            if (c >= '0' && c <= '9') {
                value = (value < 0 ? 0 : value * 10) + (c - '0');
            } else if (c == ';' || c == ':') {
                numbers_.push_back(value);
                value = -1;
            }
        }
        numbers_.push_back(value);
    }
    if (marker != 0 || !intermediates_.empty()) {
        if (intermediates_ == "!" && byte == 'p') {  // soft reset
            pen_ = VtCell{};
            top_ = 0;
            bottom_ = rows_ - 1;
            insertMode_ = false;
            return;
        }
        if (marker == '?' && (byte == 'h' || byte == 'l')) {
            for (int mode : numbers_) {
                if (mode == 1049 || mode == 47 || mode == 1047) {
                    // Either screen starts blank here: the benchmark only looks at the
                    // program's own screen.
                    const VtCell pen = pen_;
                    pen_ = VtCell{};
                    std::fill(cells_.begin(), cells_.end(), blank());
                    pen_ = pen;
                }
            }
            return;
        }
        if (marker == '>' || marker == '=' || marker == '?') return;  // reports and modes
        ++unknown_;
        return;
    }
    const int n = param(0, 1);
    switch (byte) {
        case 'A':
            row_ = std::max(row_ - n, row_ >= top_ ? top_ : 0);
            wrapPending_ = false;
            break;
        case 'B':
            row_ = std::min(row_ + n, row_ <= bottom_ ? bottom_ : rows_ - 1);
            wrapPending_ = false;
            break;
        case 'C':
            column_ += n;
            clampCursor();
            break;
        case 'D':
            column_ -= n;
            clampCursor();
            break;
        case 'E':
            row_ += n;
            column_ = 0;
            clampCursor();
            break;
        case 'F':
            row_ -= n;
            column_ = 0;
            clampCursor();
            break;
        case 'G':
        case '`':
            column_ = n - 1;
            clampCursor();
            break;
        case 'd':
            row_ = n - 1;
            clampCursor();
            break;
        case 'H':
        case 'f':
            row_ = param(0, 1) - 1;
            column_ = param(1, 1) - 1;
            clampCursor();
            break;
        case 'J': {
            const int mode = std::max(0, numbers_[0]);
            if (mode == 0) {
                eraseCells(row_, column_, columns_);
                for (int r = row_ + 1; r < rows_; ++r) eraseCells(r, 0, columns_);
            } else if (mode == 1) {
                for (int r = 0; r < row_; ++r) eraseCells(r, 0, columns_);
                eraseCells(row_, 0, column_ + 1);
            } else {
                for (int r = 0; r < rows_; ++r) eraseCells(r, 0, columns_);
            }
            break;
        }
        case 'K': {
            const int mode = std::max(0, numbers_[0]);
            if (mode == 0) eraseCells(row_, column_, columns_);
            if (mode == 1) eraseCells(row_, 0, column_ + 1);
            if (mode == 2) eraseCells(row_, 0, columns_);
            break;
        }
        case 'X':
            eraseCells(row_, column_, column_ + n);
            break;
        case '@': {
            auto rowStart = cells_.begin() + row_ * columns_;
            const int count = std::min(n, columns_ - column_);
            std::move_backward(rowStart + column_, rowStart + columns_ - count,
                               rowStart + columns_);
            std::fill(rowStart + column_, rowStart + column_ + count, blank());
            break;
        }
        case 'P': {
            auto rowStart = cells_.begin() + row_ * columns_;
            const int count = std::min(n, columns_ - column_);
            std::move(rowStart + column_ + count, rowStart + columns_, rowStart + column_);
            std::fill(rowStart + columns_ - count, rowStart + columns_, blank());
            break;
        }
        case 'L':
            if (row_ >= top_ && row_ <= bottom_) scrollDown(row_, bottom_, n);
            column_ = 0;
            break;
        case 'M':
            if (row_ >= top_ && row_ <= bottom_) scrollUp(row_, bottom_, n);
            column_ = 0;
            break;
        case 'S':
            scrollUp(top_, bottom_, n);
            break;
        case 'T':
            scrollDown(top_, bottom_, n);
            break;
        case 'b':
            for (int i = 0; i < n; ++i) print(lastGlyph_);
            break;
        case 'm':
            selectGraphics();
            break;
        case 'r':
            top_ = param(0, 1) - 1;
            bottom_ = param(1, rows_) - 1;
            if (top_ >= bottom_ || bottom_ >= rows_) {
                top_ = 0;
                bottom_ = rows_ - 1;
            }
            row_ = column_ = 0;
            wrapPending_ = false;
            break;
        case 'h':
        case 'l':
            for (int mode : numbers_) {
                if (mode == 4) insertMode_ = byte == 'h';
            }
            break;
        case 't':  // window operations
        case 'n':  // reports
        case 'c':
        case 'g':  // tab stops
        case 's':
        case 'u':
            break;
        default:
            ++unknown_;
            break;
    }
}

void VtScreen::selectGraphics() {
    for (std::size_t i = 0; i < numbers_.size(); ++i) {
        const int p = std::max(0, numbers_[i]);
        if (p == 0) {
            pen_ = VtCell{};
        } else if (p == 1) {
            pen_.attributes |= kBold;
        } else if (p == 2) {
            pen_.attributes |= kDim;
        } else if (p == 3) {
            pen_.attributes |= kItalic;
        } else if (p == 4) {
            pen_.attributes |= kUnderline;
        } else if (p == 5) {
            pen_.attributes |= kBlink;
        } else if (p == 7) {
            pen_.attributes |= kReverse;
        } else if (p == 8) {
            pen_.attributes |= kInvisible;
        } else if (p == 22) {
            pen_.attributes &= static_cast<std::uint8_t>(~(kBold | kDim));
        } else if (p == 23) {
            pen_.attributes &= static_cast<std::uint8_t>(~kItalic);
        } else if (p == 24) {
            pen_.attributes &= static_cast<std::uint8_t>(~kUnderline);
        } else if (p == 25) {
            pen_.attributes &= static_cast<std::uint8_t>(~kBlink);
        } else if (p == 27) {
            pen_.attributes &= static_cast<std::uint8_t>(~kReverse);
        } else if (p == 28) {
            pen_.attributes &= static_cast<std::uint8_t>(~kInvisible);
        } else if (p >= 30 && p <= 37) {
            pen_.foreground = p - 30;
        } else if (p >= 40 && p <= 47) {
            pen_.background = p - 40;
        } else if (p >= 90 && p <= 97) {
            pen_.foreground = p - 90 + 8;
        } else if (p >= 100 && p <= 107) {
            pen_.background = p - 100 + 8;
        } else if (p == 39) {
            pen_.foreground = -1;
        } else if (p == 49) {
            pen_.background = -1;
        } else if ((p == 38 || p == 48) && i + 1 < numbers_.size()) {
            int colour = -1;
            if (numbers_[i + 1] == 5 && i + 2 < numbers_.size()) {
                colour = std::max(0, numbers_[i + 2]);
                i += 2;
            } else if (numbers_[i + 1] == 2 && i + 4 < numbers_.size()) {
                colour = 256 + ((numbers_[i + 2] & 255) << 16) + ((numbers_[i + 3] & 255) << 8) +
                         (numbers_[i + 4] & 255);
                i += 4;
            } else {
                ++unknown_;
                return;
            }
            (p == 38 ? pen_.foreground : pen_.background) = colour;
        } else {
            ++unknown_;
        }
    }
}

std::string VtScreen::rowText(int row) const {
    std::string out;
    int last = 0;
    for (int c = 1; c <= columns_; ++c) {
        if (at(row, c).glyph != U' ') last = c;
    }
    for (int c = 1; c <= last; ++c) appendUtf8(out, at(row, c).glyph);
    return out;
}

bool VtScreen::contains(std::string_view utf8) const {
    for (int r = 1; r <= rows_; ++r) {
        if (rowText(r).find(utf8) != std::string::npos) return true;
    }
    return false;
}

bool VtScreen::textAt(int row, int column, std::string_view utf8) const {
    const std::u32string text = decodeUtf8(utf8);
    if (row < 1 || row > rows_ || column < 1 ||
        column - 1 + static_cast<int>(text.size()) > columns_) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (at(row, column + static_cast<int>(i)).glyph != text[i]) return false;
    }
    return true;
}

int VtScreen::changedCells(const VtScreen& a, const VtScreen& b) {
    int changed = 0;
    for (std::size_t i = 0; i < a.cells_.size() && i < b.cells_.size(); ++i) {
        if (!(lookOf(a.cells_[i]) == lookOf(b.cells_[i]))) ++changed;
    }
    return changed;
}

}  // namespace vantor::bench
