/*
 * Feeds raw terminal bytes to a KeyReader and checks which inputs come out: keys, pastes or
 * repaints. A table of byte strings with their expected inputs runs under several terminal types,
 * once in one piece and once byte by byte, so the result may not depend on where the bytes are
 * split. The other tests drive the reader by hand through waits, long input and pastes. The order
 * is feed, then next until it gives nothing, then flush, then next again. Calling flush plays the
 * part of a wait that has run out, so the tests need no clock.
 */
#include "console/posix/key_reader.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keys.hpp"

namespace vantor {

// GoogleTest finds this by argument-dependent lookup when a comparison fails, so it has to stay
// outside the unnamed namespace below. PrintToString escapes the text, which keeps control bytes
// such as ESC readable in the message.
void PrintTo(const TerminalInput& input, std::ostream* out) {
    using Kind = TerminalInput::Kind;
    *out << (input.kind == Kind::key     ? "key"
             : input.kind == Kind::paste ? "paste"
                                         : "repaint")
         << "(" << ::testing::PrintToString(input.text) << ")";
}

namespace {

using namespace std::string_literals;
using Kind = TerminalInput::Kind;

TerminalInput key(std::string text) {
    return {Kind::key, std::move(text)};
}
// Arrows and page keys have the same kind as typed characters; only the text made from the scan
// code tells them apart.
TerminalInput extended(unsigned char scanCode) {
    return key(keys::extended(scanCode));
}
TerminalInput paste(std::string text) {
    return {Kind::paste, std::move(text)};
}
const TerminalInput kRepaint{Kind::repaint, {}};

// An empty result from next() ends the loop, but it does not mean the reader holds nothing: the
// start of an unfinished sequence also gives an empty result. Callers therefore ask waiting()
// afterwards.
std::vector<TerminalInput> drain(KeyReader& reader) {
    std::vector<TerminalInput> inputs;
    while (auto input = reader.next()) inputs.push_back(*input);
    return inputs;
}

// Every input of `bytes` fed in one piece; the wait runs out at the end.
std::vector<TerminalInput> readAll(const std::string& bytes, const char* type) {
    KeyReader reader(type);
    reader.feed(bytes);
    std::vector<TerminalInput> inputs = drain(reader);
    // A lone ESC yields nothing in the first drain and becomes a key only after this flush. An
    // open paste does not count as waiting, so it would not be ended here; the pastes in the table
    // all carry their end marker.
    if (reader.waiting()) reader.flush();
    for (auto& input : drain(reader)) inputs.push_back(input);
    return inputs;
}

// The same bytes fed one at a time, each piece read before the next comes (a slow link whose
// bytes all come within the wait).
std::vector<TerminalInput> readByteByByte(const std::string& bytes, const char* type) {
    KeyReader reader(type);
    std::vector<TerminalInput> inputs;
    for (char b : bytes) {
        // The count-and-character constructor keeps a NUL byte, which one of the cases contains; a
        // C string would lose it.
        reader.feed(std::string(1, b));
        // Draining after each byte makes the reader decide on the least it can know. For ESC [ A
        // it must give nothing after ESC and after [, and Up only after A.
        for (auto& input : drain(reader)) inputs.push_back(input);
    }
    // Flushed once, after the last byte: no wait runs out between two bytes of a sequence.
    if (reader.waiting()) reader.flush();
    for (auto& input : drain(reader)) inputs.push_back(input);
    return inputs;
}

// Puts a whole list on one line for the failure message, for example key("a") key("b").
std::string describe(const std::vector<TerminalInput>& inputs) {
    std::string text;
    for (const auto& input : inputs) {
        text += input.kind == Kind::key ? "key" : input.kind == Kind::paste ? "paste" : "repaint";
        text += "(" + ::testing::PrintToString(input.text) + ") ";
    }
    return text;
}

struct Case {
    const char* name;
    // A std::string because the bytes may include NUL; such a literal needs the s suffix, or the
    // conversion stops at the NUL. A hex escape takes in every hex digit after it, so a literal is
    // split where a digit or a letter from A to F follows one.
    std::string bytes;
    std::vector<TerminalInput> expected;
};

// The keys the screens know, and every other sequence dropped whole: the letters and digits
// around each sequence must come out as they are and nothing of the sequence with them.
const std::vector<Case>& cases() {
    // Built on the first call and shared by later ones. Some reports go on after their final
    // letter, and the digit behind them shows whether the right amount was taken. In ESC [ M 1 % %
    // 2 the three characters after M belong to the click, so only the 2 is a key. In the UTF-8
    // form those three are characters, not bytes: a space, C3 A0 and C4 80. The highlight reports
    // take two characters after t and six after T.
    static const std::vector<Case> all = {
        {"plain letters and digits", "ab1", {key("a"), key("b"), key("1")}},
        {"umlaut as its code page 437 byte", "\xC3\xA4", {key("\x84")}},
        {"character without a glyph dropped", "x\xE2\x82\xACy", {key("x"), key("y")}},
        {"Enter as CR and LF", "\r\n", {key("\r"), key("\r")}},
        {"Backspace as BS and DEL", "\x08\x7F", {key("\b"), key("\b")}},
        {"space", " ", {key(" ")}},
        {"lone ESC after the wait", "\x1B", {key("\x1B")}},
        {"Tab and other control keys dropped",
         "a\tb\x01\x1A\x00"s + "c",
         {key("a"), key("b"), key("c")}},
        {"Ctrl-L repaints", "a\x0C", {key("a"), kRepaint}},
        {"cursor keys, normal form",
         "\x1B[A\x1B[B\x1B[C\x1B[D",
         {extended(keys::kUp), extended(keys::kDown), extended(keys::kRight),
          extended(keys::kLeft)}},
        {"cursor keys, application form",
         "\x1BOA\x1BOB\x1BOC\x1BOD",
         {extended(keys::kUp), extended(keys::kDown), extended(keys::kRight),
          extended(keys::kLeft)}},
        {"page keys", "\x1B[5~\x1B[6~", {extended(keys::kPageUp), extended(keys::kPageDown)}},
        {"Home in every form dropped", "1\x1B[1~\x1B[H\x1BOH\x1B[7~2", {key("1"), key("2")}},
        {"End, Insert, Delete, F1, F5 dropped",
         "1\x1B[4~\x1B[F\x1B[2~\x1B[3~\x1BOP\x1B[15~2",
         {key("1"), key("2")}},
        {"cursor keys with Shift or Ctrl dropped", "1\x1B[1;2A\x1B[1;5C2", {key("1"), key("2")}},
        {"SGR mouse press and release", "1\x1B[<0;12;5M\x1B[<0;12;5m2", {key("1"), key("2")}},
        {"SGR mouse wheel and motion", "1\x1B[<64;100;50M\x1B[<35;3;4M2", {key("1"), key("2")}},
        {"X10 mouse click", "1\x1B[M1%%2", {key("1"), key("2")}},
        {"X10 mouse release", "1\x1B[M#!!2", {key("1"), key("2")}},
        {"urxvt mouse click", "1\x1B[32;12;5M2", {key("1"), key("2")}},
        {"focus reports", "1\x1B[I\x1B[O2", {key("1"), key("2")}},
        {"Alt and a letter", "1\x1Bs\x1Bx2", {key("1"), key("2")}},
        {"Alt and a digit",
         "\x1B"
         "1",
         {}},
        {"ESC ESC is Alt-ESC", "1\x1B\x1B", {key("1")}},
        {"unknown CSI with parameters and intermediates",
         "1\x1B[?1;2$y\x1B[>0c2",
         {key("1"), key("2")}},
        {"cut-off CSI after the wait", "1\x1B[", {key("1")}},
        {"cut-off SS3 after the wait", "1\x1BO", {key("1")}},
        {"eight-bit CSI",
         "1\x9B"
         "A2",
         {key("1"), extended(keys::kUp), key("2")}},
        {"bracketed paste",
         "1\x1B[200~hi there\x1B[201~2",
         {key("1"), paste("hi there"), key("2")}},
        {"bracketed paste keeps only characters",
         "\x1B[200~a\r\tb\x1B[A\xC3\xA4\x1B[201~",
         {paste("ab\x84")}},
        {"keypad Enter in application mode", "\x1BOM", {key("\r")}},
        {"keypad in application mode as the characters printed on it",
         "\x1BOp\x1BOq\x1BOu\x1BOy\x1BOn\x1BOk\x1BOm\x1BOj\x1BOo",
         {key("0"), key("1"), key("5"), key("9"), key("."), key("+"), key("-"), key("*"),
          key("/")}},
        {"keypad in the CSI u forms",
         "\x1B[57399u\x1B[57404u\x1B[57409u\x1B[57413u\x1B[57414u",
         {key("0"), key("5"), key("."), key("+"), key("\r")}},
        {"keypad with a modifier dropped", "1\x1BO5u\x1B[57404;5u2", {key("1"), key("2")}},
        {"Linux console F1-F5", "1\x1B[[A\x1B[[B\x1B[[E2", {key("1"), key("2")}},
        {"CSI of a thousand bytes", "1\x1B[" + std::string(1000, '1') + "q2", {key("1"), key("2")}},
        {"CSI cut by CAN, then a key",
         "\x1B[12\x18"
         "3",
         {key("3")}},
        {"OSC ended by BEL and by ST", "1\x1B]0;ab\x07\x1B]52;c;xyz\x1B\\2", {key("1"), key("2")}},
        {"DCS, APC, PM and SOS strings",
         "1\x1BPq#0\x1B\\\x1B_Gx=1;ABC\x1B\\\x1B^pm\x07\x1BXsos\x1B\\2",
         {key("1"), key("2")}},
        {"an ESC inside a string is part of it",
         "1\x1B]x\x1B[A\x1Bq\x07"
         "2",
         {key("1"), key("2")}},
        {"eight-bit strings ended by ST",
         "1\x9D"
         "0;t\x9C\x90"
         "q\x9C\x9F"
         "apc\x9C"
         "2",
         {key("1"), key("2")}},
        {"an unended string is cut off at the wait", "1\x1B_abc", {key("1")}},
        {"eight-bit C1 controls alone dropped",
         "1\x84\x85\x9C"
         "2",
         {key("1"), key("2")}},
        {"C1 controls sent as UTF-8",
         "1\xC2\x9B"
         "A\xC2\x8F"
         "q\xC2\x9D"
         "0;x\x07\xC2\x85"
         "2",
         {key("1"), key("2")}},
        {"mouse in the UTF-8 form",
         "1\x1B[M \xC3\xA0\xC4\x80"
         "2",
         {key("1"), key("2")}},
        {"highlight mouse reports", "1\x1B[t!!\x1B[T!!!!!!2", {key("1"), key("2")}},
        {"SGR pixel mouse report", "1\x1B[<0;1234;567M2", {key("1"), key("2")}},
        {"characters of keyboard-protocol sequences dropped",
         "1\x1B[49u\x1B[27;1;50~2",
         {key("1"), key("2")}},
        {"paste end without a start dropped", "1\x1B[201~2", {key("1"), key("2")}},
    };
    return all;
}

// The expected inputs are the same for every terminal type, so a sequence added to the table must
// not depend on the type.
TEST(KeyReader, EverySequenceIsOneKeyOrNone) {
    for (const char* type : {"xterm-256color", "screen-256color", "tmux-256color", "linux", "vt100",
                             "rxvt-unicode", ""}) {
        for (const Case& c : cases()) {
            // Names the case and the type in each failure below; the checks do not stop the loop,
            // so one run shows every failing pair.
            SCOPED_TRACE(std::string(c.name) + ", TERM=" + type);
            const auto whole = readAll(c.bytes, type);
            EXPECT_EQ(whole, c.expected) << describe(whole);
            const auto split = readByteByByte(c.bytes, type);
            EXPECT_EQ(split, c.expected) << "byte by byte: " << describe(split);
        }
    }
}

// The 1 after each sequence shows that it ended at the right byte. If ESC [ [ A were taken to end
// at its second bracket, the A would come out as a typed key.
TEST(KeyReader, TheKeysTheTerminfoEntryListsAreRead) {
    // The Linux console's page keys are ESC [ 5 ~ and 6 ~, its F1 ESC [ [ A: F1 is dropped whole.
    EXPECT_EQ(readAll("\x1B[[A1", "linux"), std::vector<TerminalInput>{key("1")});
    // rxvt's Shift-Up is ESC [ a: dropped, no "a" typed.
    EXPECT_EQ(readAll("\x1B[a1", "rxvt-unicode"), std::vector<TerminalInput>{key("1")});
}

// ESC alone may be the Escape key or the start of a sequence, and only the next byte or the end of
// the wait can tell. The reader must report that it is waiting at each such point and stop once
// the sequence is complete.
TEST(KeyReader, AnArrowWaitsWhileItsBytesComeAndEscWaitsForTheWait) {
    KeyReader reader("xterm-256color");
    reader.feed("\x1B");
    EXPECT_EQ(reader.next(), std::nullopt);
    EXPECT_TRUE(reader.waiting());
    reader.feed("O");
    EXPECT_EQ(reader.next(), std::nullopt);
    EXPECT_TRUE(reader.waiting());
    reader.feed("A");
    EXPECT_EQ(reader.next(), extended(keys::kUp));
    EXPECT_FALSE(reader.waiting());

    reader.feed("\x1B");
    EXPECT_EQ(reader.next(), std::nullopt);
    // Here flush turns the held ESC into a key. A longer beginning, such as ESC [ in the table, is
    // dropped instead.
    reader.flush();
    EXPECT_EQ(reader.next(), key("\x1B"));
    // After the flush, a new sequence waits again.
    reader.feed("\x1B[");
    EXPECT_EQ(reader.next(), std::nullopt);
    EXPECT_TRUE(reader.waiting());
    reader.feed("B");
    EXPECT_EQ(reader.next(), extended(keys::kDown));
}

TEST(KeyReader, LongInputInManyPiecesLosesNothing) {
    std::string bytes;
    std::vector<TerminalInput> expected;
    for (int i = 0; i < 2000; ++i) {
        // Each round is 14 bytes: a mouse report that gives nothing, a z, and Down in its
        // application form. After 2000 rounds that is 28,000 bytes and 4,000 inputs, in order.
        bytes += "\x1B[<0;12;5Mz\x1BOB";
        expected.push_back(key("z"));
        expected.push_back(extended(keys::kDown));
    }
    EXPECT_EQ(readAll(bytes, "xterm-256color"), expected);
    // The 3000 characters must come back as one paste, neither split into several nor turned into
    // keys.
    const std::string text(3000, 'p');
    EXPECT_EQ(readAll("\x1B[200~" + text + "\x1B[201~", "xterm-256color"),
              std::vector<TerminalInput>{paste(text)});
}

// A paste ends at its end marker, at the paste wait without a byte, or after 64 KiB; then keys
// act again. The rest of a paste cut at 64 KiB is dropped up to its end marker or the wait.
TEST(KeyReader, APasteEndsAtItsMarkerTheWaitOrItsBound) {
    // One reader serves the whole test, so each step starts from the state the step before left; a
    // step that leaves input undrained would upset the next one.
    KeyReader reader("xterm-256color");
    reader.feed("\x1B[200~abc");
    // An open paste is reported by pasting() and not by waiting(), which keeps the two waits
    // apart. Its text is held back until the paste ends, so next() gives nothing yet.
    EXPECT_TRUE(reader.pasting());
    EXPECT_FALSE(reader.waiting());
    EXPECT_EQ(reader.next(), std::nullopt);
    reader.flush();  // no byte within the paste wait
    EXPECT_EQ(drain(reader), std::vector<TerminalInput>{paste("abc")});
    EXPECT_FALSE(reader.pasting());
    reader.feed("5");
    EXPECT_EQ(drain(reader), std::vector<TerminalInput>{key("5")});

    // A paste without its end marker, an ESC waiting in it: the ESC wait drops the ESC, the
    // paste wait ends the paste.
    reader.feed("\x1B[200~de\x1B");
    reader.flush();
    EXPECT_TRUE(reader.pasting());
    reader.flush();
    EXPECT_EQ(drain(reader), std::vector<TerminalInput>{paste("de")});

    const std::string big(kLongestPaste + 100, 'q');
    reader.feed("\x1B[200~" + big + "\x1B[201~7");
    const auto inputs = drain(reader);
    // An ASSERT, because the lines below index both elements.
    ASSERT_EQ(inputs.size(), 2u);
    EXPECT_EQ(inputs[0].kind, TerminalInput::Kind::paste);
    // The cut is pinned to a range and not to an exact length: with a bound of 65536 the text may
    // have 65521 to 65535 characters.
    EXPECT_LT(inputs[0].text.size(), kLongestPaste);
    EXPECT_GT(inputs[0].text.size(), kLongestPaste - 16);
    EXPECT_EQ(inputs[1], key("7"));

    // Cut at the bound, with no end marker: keys act again after the paste wait.
    reader.feed("\x1B[200~" + big + "8");
    // The one input is the cut paste. The 8 counts as part of the dropped rest, since no end
    // marker came before it.
    EXPECT_EQ(drain(reader).size(), 1u);
    // Ends the dropping and must give no input of its own; only then is the 9 a key.
    reader.flush();
    EXPECT_EQ(drain(reader), std::vector<TerminalInput>{});
    reader.feed("9");
    EXPECT_EQ(drain(reader), std::vector<TerminalInput>{key("9")});
}

TEST(KeyReader, EscDelayIsReadInMillisecondsFromOneTo5000) {
    EXPECT_EQ(escapeWaitOf(nullptr), std::chrono::milliseconds(100));
    EXPECT_EQ(escapeWaitOf("25"), std::chrono::milliseconds(25));
    EXPECT_EQ(escapeWaitOf("1"), std::chrono::milliseconds(1));
    EXPECT_EQ(escapeWaitOf("5000"), std::chrono::milliseconds(5000));
    // A bad value falls back to the default and is not moved to the nearest limit, so 5001 does
    // not become 5000. The text must be a number from end to end: 20ms is not read as 20, nor is a
    // leading space skipped. The last value does not fit in 32 bits and must not wrap round into
    // the range.
    for (const char* bad : {"", "0", "5001", "-5", "20ms", " 20", "abc", "99999999999"}) {
        EXPECT_EQ(escapeWaitOf(bad), kEscapeWait) << bad;
    }
}

}  // namespace
}  // namespace vantor
