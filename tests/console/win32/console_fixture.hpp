#pragma once
// A console screen buffer and the console's input of the test process, for tests of the Win32
// backend. Tests skip where the process has no console (under wine: a terminal to run in).

#include <gtest/gtest.h>

#include <string>

#include "console/screen.hpp"
#include "console/win32/win32_api.hpp"

namespace vantor::win32 {

class ConsoleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        input_ =
            CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                        nullptr, OPEN_EXISTING, 0, nullptr);
        DWORD mode = 0;
        if (input_ == INVALID_HANDLE_VALUE || !GetConsoleMode(input_, &mode)) {
            GTEST_SKIP() << "no console to test in";
        }
        FlushConsoleInputBuffer(input_);
        screen_ = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                            CONSOLE_TEXTMODE_BUFFER, nullptr);
        ASSERT_NE(screen_, INVALID_HANDLE_VALUE);
        CONSOLE_SCREEN_BUFFER_INFO info{};
        ASSERT_TRUE(GetConsoleScreenBufferInfo(screen_, &info));
        ASSERT_GE(info.dwSize.X, kColumns);
        ASSERT_GE(info.dwSize.Y, kRows);
    }

    void TearDown() override {
        if (screen_ != INVALID_HANDLE_VALUE) CloseHandle(screen_);
        if (input_ != INVALID_HANDLE_VALUE) {
            FlushConsoleInputBuffer(input_);
            CloseHandle(input_);
        }
    }

    // The console cell at row 1.., column 1.. of `buffer`.
    static CHAR_INFO cellOf(HANDLE buffer, int row, int column) {
        CHAR_INFO cell{};
        SMALL_RECT area{static_cast<SHORT>(column - 1), static_cast<SHORT>(row - 1),
                        static_cast<SHORT>(column - 1), static_cast<SHORT>(row - 1)};
        EXPECT_TRUE(ReadConsoleOutputW(buffer, &cell, COORD{1, 1}, COORD{0, 0}, &area));
        return cell;
    }
    CHAR_INFO cellAt(int row, int column) const { return cellOf(screen_, row, column); }

    // The characters of `length` cells from row, column of `buffer`.
    static std::wstring textOf(HANDLE buffer, int row, int column, int length) {
        std::wstring text;
        for (int i = 0; i < length; ++i) text += cellOf(buffer, row, column + i).Char.UnicodeChar;
        return text;
    }
    std::wstring textAt(int row, int column, int length) const {
        return textOf(screen_, row, column, length);
    }

    // Writes one cell straight into the console, behind the backend's back.
    void poke(int row, int column, wchar_t glyph, WORD attributes) {
        CHAR_INFO cell{};
        cell.Char.UnicodeChar = glyph;
        cell.Attributes = attributes;
        SMALL_RECT area{static_cast<SHORT>(column - 1), static_cast<SHORT>(row - 1),
                        static_cast<SHORT>(column - 1), static_cast<SHORT>(row - 1)};
        ASSERT_TRUE(WriteConsoleOutputW(screen_, &cell, COORD{1, 1}, COORD{0, 0}, &area));
    }

    // Puts events into the console's input as if they had been typed.
    void typeEvents(std::initializer_list<INPUT_RECORD> events) {
        for (const INPUT_RECORD& event : events) {
            DWORD written = 0;
            ASSERT_TRUE(WriteConsoleInputW(input_, &event, 1, &written));
            ASSERT_EQ(written, 1u);
        }
    }

    static INPUT_RECORD key(bool down, WORD virtualKey, wchar_t typed, WORD repeats = 1) {
        INPUT_RECORD record{};
        record.EventType = KEY_EVENT;
        record.Event.KeyEvent.bKeyDown = down;
        record.Event.KeyEvent.wRepeatCount = repeats;
        record.Event.KeyEvent.wVirtualKeyCode = virtualKey;
        record.Event.KeyEvent.uChar.UnicodeChar = typed;
        return record;
    }

    static INPUT_RECORD focusChange() {
        INPUT_RECORD record{};
        record.EventType = FOCUS_EVENT;
        record.Event.FocusEvent.bSetFocus = TRUE;
        return record;
    }

    HANDLE input_ = INVALID_HANDLE_VALUE;
    HANDLE screen_ = INVALID_HANDLE_VALUE;
};

// A screen with `text` (code page 437 bytes) at row, column in the given colours.
inline void put(Screen& screen, int row, int column, std::string_view text, Colours colours) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        screen.at(row, column + static_cast<int>(i)) =
            Cell{static_cast<std::uint8_t>(text[i]), colours};
    }
}

}  // namespace vantor::win32
