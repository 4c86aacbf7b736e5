#pragma once
// The key reader's fuzz check: the fuzzer's bytes become what a terminal could send, and the
// keys the reader makes of it are checked against what they must be.
//
// An input whose first byte is even is a raw byte stream, fed in pieces with waits that run
// out between some of them: an ESC may come out only right after such a wait, when the last
// byte before it was an ESC. An odd first byte makes the rest a list of pieces the bytes choose
// (plain characters, umlauts, Enter, cursor and page keys, CSI and SS3 sequences of every shape,
// the keypad's application-mode keys, Alt and a character, mouse reports in bytes and in UTF-8,
// pastes, OSC, DCS, APC, PM and SOS strings of any bytes in every introducer form, the Linux
// console's function keys, CSI of hundreds of bytes, C1 controls sent as UTF-8, a lone ESC and a
// wait), each with the keys it must give: every plain character exactly where it was sent, a
// character only from bytes that stand alone (a keypad key only as the character printed on it),
// and no key at all from inside a string.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace vantor::fuzz {

// Runs the check; the empty text when it holds, else what went wrong.
std::string checkKeyStream(std::span<const std::uint8_t> data);

}  // namespace vantor::fuzz
