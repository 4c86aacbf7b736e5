#include "console/text_console.hpp"

#include <algorithm>
#include <thread>

#include "console/keys.hpp"
#include "console/number_text.hpp"
#include "fatal/fatal_error.hpp"

namespace vantor {

namespace {
constexpr std::size_t kMaxLineLength = 255;
constexpr auto kFrameInterval = std::chrono::microseconds(16667);  // one 60 Hz refresh
}  // namespace

void TextConsole::clearScreen() {
    screen_.cells.fill(Cell{' ', colours_});
    screen_.cursorRow = 1;
    screen_.cursorColumn = 1;
}

void TextConsole::moveCursor(int row, int column, std::source_location where) {
    if (row < 1 || row > kRows || column < 1 || column > kColumns) {
        throw FatalError(FatalError::kIllegalPosition, static_cast<int>(where.line()),
                         "screen position off the screen");
    }
    screen_.cursorRow = row;
    screen_.cursorColumn = column;
}

void TextConsole::setColours(int foreground, int background) {
    colours_ = Colours{static_cast<std::uint8_t>(foreground & 15),
                       static_cast<std::uint8_t>(background & 7)};
}

void TextConsole::printText(std::string_view bytes) {
    if (bytes.size() <= kColumns &&
        screen_.cursorColumn + static_cast<int>(bytes.size()) - 1 > kColumns) {
        newLine();
    }
    writeBytes(bytes);
}

void TextConsole::newLine() {
    screen_.cursorColumn = 1;
    advanceRow();
}

void TextConsole::printNumber(double value) {
    printText(numberText(value) + " ");
}

void TextConsole::printLineAt(int row, int column, std::string_view bytes,
                              std::source_location where) {
    moveCursor(row, column, where);
    printText(bytes);
    newLine();
}

void TextConsole::writeBytes(std::string_view bytes) {
    for (char b : bytes) putGlyph(static_cast<unsigned char>(b));
}

void TextConsole::putGlyph(unsigned char glyph) {
    screen_.at(screen_.cursorRow, screen_.cursorColumn) = Cell{glyph, colours_};
    if (++screen_.cursorColumn > kColumns) newLine();
}

void TextConsole::advanceRow() {
    if (screen_.cursorRow < kRows) {
        ++screen_.cursorRow;
        return;
    }
    std::copy(screen_.cells.begin() + kColumns, screen_.cells.end(), screen_.cells.begin());
    std::fill(screen_.cells.end() - kColumns, screen_.cells.end(), Cell{' ', colours_});
}

void TextConsole::eraseLastGlyph() {
    if (screen_.cursorColumn > 1) {
        --screen_.cursorColumn;
    } else if (screen_.cursorRow > 1) {
        --screen_.cursorRow;
        screen_.cursorColumn = kColumns;
    }
    screen_.at(screen_.cursorRow, screen_.cursorColumn) = Cell{' ', colours_};
}

namespace {

// The terminal knows a line entry is open from its start to its end, whichever way it ends.
class LineEntryOpen {
  public:
    explicit LineEntryOpen(Terminal& terminal) : terminal_(terminal) {
        terminal_.setLineEntryOpen(true);
    }
    ~LineEntryOpen() { terminal_.setLineEntryOpen(false); }
    LineEntryOpen(const LineEntryOpen&) = delete;
    LineEntryOpen& operator=(const LineEntryOpen&) = delete;

  private:
    Terminal& terminal_;
};

}  // namespace

std::string TextConsole::editLine(std::string_view prompt, bool askMark, std::string_view endKeys,
                                  std::string* endKey) {
    writeBytes(prompt);
    if (askMark) writeBytes("? ");
    const LineEntryOpen entry(terminal_);
    std::string line;
    for (;;) {
        const std::string key = waitKey();
        if (keys::isChar(key, keys::kEnter)) break;
        if (endKey != nullptr && key.size() == 2 && key[0] == '\0' &&
            endKeys.find(key[1]) != std::string_view::npos) {
            *endKey = key;
            line.clear();
            break;
        }
        if (keys::isChar(key, keys::kBackspace) || keys::isExtended(key, keys::kLeft)) {
            if (!line.empty()) {
                line.pop_back();
                eraseLastGlyph();
            }
        } else if (keys::isChar(key, keys::kEscape)) {
            for (; !line.empty(); line.pop_back()) eraseLastGlyph();
        } else if (key.size() == 1 && static_cast<unsigned char>(key[0]) >= 32 &&
                   line.size() < kMaxLineLength) {
            line += key;
            putGlyph(static_cast<unsigned char>(key[0]));
        }
        // Other keys without a character are ignored while a line is edited.
    }
    newLine();
    return line;
}

namespace {

// The entry of an edited line: without its leading blanks, cut before its first comma, or the
// text between its leading double quote and the next.
std::string entryOf(const std::string& line) {
    const std::size_t start = std::min(line.find_first_not_of(' '), line.size());
    const std::string_view rest = std::string_view(line).substr(start);
    if (!rest.empty() && rest.front() == '"') {
        const std::size_t close = rest.find('"', 1);
        return std::string(rest.substr(1, close == std::string_view::npos ? rest.npos : close - 1));
    }
    return std::string(rest.substr(0, rest.find(',')));
}

}  // namespace

std::string TextConsole::readText(std::string_view prompt, bool askMark) {
    return entryOf(editLine(prompt, askMark));
}

TextConsole::TextOrKey TextConsole::readTextOrKey(std::string_view prompt, bool askMark,
                                                  std::string_view endKeys) {
    std::string endKey;
    const std::string line = editLine(prompt, askMark, endKeys, &endKey);
    if (!endKey.empty()) return {std::string(), endKey};
    return {entryOf(line), std::string()};
}

double TextConsole::readNumber(std::string_view prompt, bool askMark) {
    return parseNumber(editLine(prompt, askMark));
}

std::string TextConsole::pollKey() {
    const auto now = std::chrono::steady_clock::now();
    if (now - lastPresent_ >= kFrameInterval) {
        terminal_.present(screen_);
        lastPresent_ = now;
        lastFramePolled_ = true;
    }
    return terminal_.pollKey();
}

std::string TextConsole::waitKey() {
    // A polling loop (the soldier editor's automatic pass) may have sent a frame a moment ago.
    // The display shows no second frame before its next refresh, so this one waits for it
    // rather than going out in between.
    if (lastFramePolled_) std::this_thread::sleep_until(lastPresent_ + kFrameInterval);
    present();
    return terminal_.waitKey();
}

void TextConsole::awaitSpace() {
    while (!keys::isChar(waitKey(), keys::kSpace)) {
    }
}

void TextConsole::present() {
    terminal_.present(screen_);
    lastPresent_ = std::chrono::steady_clock::now();
    lastFramePolled_ = false;
}

}  // namespace vantor
