#pragma once
// How a key event of the Windows console becomes the key text that the program reads.

#include <string>

#include "console/win32/win32_api.hpp"

namespace vantor::win32 {

// The key text of one console key event: a code page 437 character (Enter 13, Backspace 8,
// ESC 27 and the Ctrl+letter codes as they come), or a zero byte and the PC scan code for the
// cursor, page, Home, End, Insert, Delete and function keys. Empty for everything else: key
// releases, Shift, Ctrl or Alt alone, characters that code page 437 cannot show. A character
// typed as Alt and digits on the number pad arrives with the release of Alt.
std::string keyTextOf(const KEY_EVENT_RECORD& event);

}  // namespace vantor::win32
