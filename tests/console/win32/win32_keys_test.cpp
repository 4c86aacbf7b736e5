#include "console/win32/win32_keys.hpp"

#include <gtest/gtest.h>

#include <string>

#include "console/keys.hpp"

namespace vantor::win32 {
namespace {

KEY_EVENT_RECORD keyEvent(bool down, WORD virtualKey, wchar_t typed, DWORD state = 0) {
    KEY_EVENT_RECORD event{};
    event.bKeyDown = down;
    event.wRepeatCount = 1;
    event.wVirtualKeyCode = virtualKey;
    event.uChar.UnicodeChar = typed;
    event.dwControlKeyState = state;
    return event;
}

TEST(Win32Keys, KeyEventsBecomeTheKeyTextsTheProgramReads) {
    struct Case {
        const char* name;
        KEY_EVENT_RECORD event;
        std::string expected;
    };
    const Case cases[] = {
        {"letter", keyEvent(true, 'A', L'a'), "a"},
        {"capital letter", keyEvent(true, 'A', L'A', SHIFT_PRESSED), "A"},
        {"digit", keyEvent(true, '7', L'7'), "7"},
        {"space", keyEvent(true, VK_SPACE, L' '), " "},
        {"Enter", keyEvent(true, VK_RETURN, L'\r'), "\r"},
        {"Backspace", keyEvent(true, VK_BACK, L'\b'), "\b"},
        {"ESC", keyEvent(true, VK_ESCAPE, 0x1B), "\x1B"},
        {"ESC without its character", keyEvent(true, VK_ESCAPE, 0), "\x1B"},
        {"Enter without its character", keyEvent(true, VK_RETURN, 0), "\r"},
        {"umlaut as its code page 437 byte", keyEvent(true, 0xDE, L'\u00E4'), "\x84"},
        {"sharp s", keyEvent(true, 0xDB, L'\u00DF'), "\xE1"},
        {"AltGr character", keyEvent(true, 'Q', L'@', RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED), "@"},
        {"Up", keyEvent(true, VK_UP, 0), keys::extended(keys::kUp)},
        {"Page Up", keyEvent(true, VK_PRIOR, 0), keys::extended(keys::kPageUp)},
        {"Left", keyEvent(true, VK_LEFT, 0), keys::extended(keys::kLeft)},
        {"Right", keyEvent(true, VK_RIGHT, 0), keys::extended(keys::kRight)},
        {"Down", keyEvent(true, VK_DOWN, 0), keys::extended(keys::kDown)},
        {"Page Down", keyEvent(true, VK_NEXT, 0), keys::extended(keys::kPageDown)},
        {"Up on the number pad", keyEvent(true, VK_UP, 0, ENHANCED_KEY), keys::extended(keys::kUp)},
        {"Delete", keyEvent(true, VK_DELETE, 0), keys::extended(83)},
        {"F1", keyEvent(true, VK_F1, 0), keys::extended(59)},
        {"F10", keyEvent(true, VK_F10, 0), keys::extended(68)},
        {"character without a code page 437 glyph", keyEvent(true, 'E', L'\u20AC'), ""},
        {"release of a letter", keyEvent(false, 'A', L'a'), ""},
        {"release of Up", keyEvent(false, VK_UP, 0), ""},
        {"Shift alone", keyEvent(true, VK_SHIFT, 0, SHIFT_PRESSED), ""},
        {"Ctrl alone", keyEvent(true, VK_CONTROL, 0, LEFT_CTRL_PRESSED), ""},
        {"Alt alone", keyEvent(true, VK_MENU, 0, LEFT_ALT_PRESSED), ""},
        {"Alt and digits on the number pad: the character comes with the release of Alt",
         keyEvent(false, VK_MENU, L'\u00FC'), "\x81"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keyTextOf(c.event), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace vantor::win32
