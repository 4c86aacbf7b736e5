#pragma once
// The terminal's capabilities: those of its terminfo entry, or, for a terminal type the machine
// has no entry for (kitty, alacritty, foot, wezterm or ghostty over SSH to a minimal system), a
// built-in description of its family: xterm's for the types that claim it, plain ANSI for the
// rest. Everything in the console that reads a capability reads it here.

#include <string>

namespace vantor {

// Sets terminfo up for the terminal type in TERM. Where the type has no entry, the built-in
// description of its family is used from now on, and the text of the one line that says so is
// returned (else the empty text). Throws std::runtime_error for an unset TERM, for "dumb" and
// where the terminfo database cannot be read at all.
std::string setUpTerminalDescription();

// The family a terminal type without an entry falls back to: "xterm" or "ANSI".
const char* fallbackFamilyOf(const std::string& type);

// A string capability; null where the terminal has none.
const char* terminalString(const char* name);
// A numeric capability; -1 where the terminal has none.
int terminalNumber(const char* name);
// A boolean capability.
bool terminalFlag(const char* name);

}  // namespace vantor
