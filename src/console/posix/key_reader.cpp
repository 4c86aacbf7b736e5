#include "console/posix/key_reader.hpp"

#include <termkey.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "console/cp437.hpp"
#include "console/keys.hpp"

namespace vantor {

namespace {

// A paste longer than any line entry takes is cut here.
constexpr std::size_t kLongestPaste = 4096;

// The terminfo entries of xterm and its kin list the start of an SGR mouse report (ESC [ <) as
// the mouse key; libtermkey would then read the three bytes after it as an X10 report and give
// the rest of the report out as typed characters. With the X10 start in its place, libtermkey's
// own parser takes every form of report whole.
const char* terminfoString(const char* name, const char* value, void*) {
    if (std::strcmp(name, "key_mouse") == 0) return "\x1b[M";
    return value;
}

std::string oneKey(char c) {
    return std::string(1, c);
}

std::optional<std::string> keyOfSymbol(TermKeySym sym) {
    switch (sym) {
        case TERMKEY_SYM_UP:
            return keys::extended(keys::kUp);
        case TERMKEY_SYM_PAGEUP:
            return keys::extended(keys::kPageUp);
        case TERMKEY_SYM_LEFT:
            return keys::extended(keys::kLeft);
        case TERMKEY_SYM_RIGHT:
            return keys::extended(keys::kRight);
        case TERMKEY_SYM_DOWN:
            return keys::extended(keys::kDown);
        case TERMKEY_SYM_PAGEDOWN:
            return keys::extended(keys::kPageDown);
        case TERMKEY_SYM_ENTER:
        case TERMKEY_SYM_KPENTER:
            return oneKey(keys::kEnter);
        case TERMKEY_SYM_BACKSPACE:
        case TERMKEY_SYM_DEL:
            return oneKey(keys::kBackspace);
        case TERMKEY_SYM_ESCAPE:
            return oneKey(keys::kEscape);
        case TERMKEY_SYM_SPACE:
            return oneKey(keys::kSpace);
        default:
            return std::nullopt;  // Home, End, Insert, Delete, Tab, function keys
    }
}

// The code page 437 byte of a typed character, for characters with a glyph of 32 and up.
std::optional<char> glyphOf(long codepoint) {
    if (codepoint < 32 || codepoint > 0x10FFFF) return std::nullopt;
    const auto byte = cp437::byteOf(static_cast<char32_t>(codepoint));
    if (!byte || *byte < 32) return std::nullopt;
    return static_cast<char>(*byte);
}

}  // namespace

KeyReader::KeyReader(const char* terminalType) {
    termKey_ = termkey_new_abstract(
        terminalType != nullptr ? terminalType : "",
        TERMKEY_FLAG_UTF8 | TERMKEY_FLAG_CONVERTKP | TERMKEY_FLAG_NOTERMIOS | TERMKEY_FLAG_NOSTART);
    if (termKey_ == nullptr) throw std::runtime_error("cannot set up the keyboard");
    termkey_hook_terminfo_getstr(termKey_, terminfoString, nullptr);
    termkey_set_canonflags(termKey_, TERMKEY_CANON_DELBS);
    if (!termkey_start(termKey_)) {
        termkey_destroy(termKey_);
        throw std::runtime_error("cannot set up the keyboard");
    }
}

KeyReader::~KeyReader() {
    termkey_destroy(termKey_);
}

void KeyReader::feed(std::string_view bytes) {
    for (const char b : bytes) admit(static_cast<unsigned char>(b));
}

// Two kinds of sequence are taken here, before libtermkey sees them:
// - libtermkey 0.22 reads past its tables on a CSI sequence with an intermediate byte (ESC [ SP
//   E crashes it or makes it loop for ever), so every CSI is held until its final byte and goes
//   on only without one; no terminal sends such a sequence for a key.
// - OSC and DCS strings (ESC ], ESC P) are no keys at all: libtermkey would give the last byte
//   of their terminator as a typed character. They are dropped up to the terminator (BEL or
//   ESC \), or up to the end of the wait when none comes.
// An ESC is held until the byte after it shows what starts. A UTF-8 character goes on whole once
// it is complete and well formed, so its bytes never read as eight-bit controls (ESC [ as one
// byte, 155, is in many); a malformed one is dropped.
void KeyReader::admit(unsigned char b) {
    switch (filter_) {
        case Filter::ground:
            if (b >= 0xC2 && b <= 0xF4) {
                startUtf8(b);
            } else if (b == 0x1B) {
                filter_ = Filter::escape;
            } else if (b == 0x9B) {
                startCsi("\x9b");
            } else if (b == 0x90 || b == 0x9D) {
                filter_ = Filter::string;
            } else if (b < 0x80 || b == 0x8F) {
                pass(std::string(1, static_cast<char>(b)));
            }
            // Any other byte of 128 and up is no character on its own: dropped.
            return;
        case Filter::utf8:
            if (b < utf8Low_ || b > utf8High_) {
                // Not the character its first byte began: both go, this byte starts anew.
                if (held_.front() == '\x1b') dropEscape();
                held_.clear();
                filter_ = Filter::ground;
                admit(b);
                return;
            }
            held_ += static_cast<char>(b);
            utf8Low_ = 0x80;
            utf8High_ = 0xBF;
            if (--utf8Left_ == 0) {
                pass(held_);
                held_.clear();
                filter_ = Filter::ground;
            }
            return;
        case Filter::escape:
            if (b == '[') {
                startCsi("\x1b[");
                return;
            }
            if (b == ']' || b == 'P') {
                dropEscape();
                filter_ = Filter::string;
                return;
            }
            if (b >= 0xC2 && b <= 0xF4) {  // Alt and a UTF-8 character: both go on together
                startUtf8(b);
                held_.insert(0, 1, '\x1b');
                return;
            }
            filter_ = Filter::ground;
            if (b < 0x80) {
                pass("\x1b");
            } else {
                dropEscape();
            }
            // Before any other byte of 128 and up, the ESC is dropped with it: ESC stands alone
            // only when nothing follows it.
            admit(b);
            return;
        case Filter::csi:
            if (b == 0x1B) {  // a new sequence cuts this one short: it is dropped
                if (held_.front() == '\x1b') dropEscape();
                held_.clear();
                filter_ = Filter::ground;
                admit(b);
                return;
            }
            held_ += static_cast<char>(b);
            if (b >= 0x20 && b <= 0x2F) intermediate_ = true;
            if (b >= 0x40 && b <= 0x7E) releaseCsi();
            return;
        case Filter::string:
            if (b == 0x07) filter_ = Filter::ground;
            if (b == 0x1B) filter_ = Filter::stringEscape;
            return;
        case Filter::stringEscape:
            if (b == '\\') {
                filter_ = Filter::ground;
                return;
            }
            filter_ = Filter::escape;  // the ESC starts something new
            admit(b);
            return;
    }
}

// The first byte of a UTF-8 character: how many bytes follow, and the range of the next one
// (no overlong forms, no surrogates, nothing past U+10FFFF).
void KeyReader::startUtf8(unsigned char first) {
    filter_ = Filter::utf8;
    held_.assign(1, static_cast<char>(first));
    utf8Left_ = first >= 0xF0 ? 3 : first >= 0xE0 ? 2 : 1;
    utf8Low_ = first == 0xE0 ? 0xA0 : first == 0xF0 ? 0x90 : 0x80;
    utf8High_ = first == 0xED ? 0x9F : first == 0xF4 ? 0x8F : 0xBF;
}

void KeyReader::pass(std::string_view bytes) {
    pending_ += bytes;
}

// A sequence that started with ESC is dropped. If an ESC went on right before it and still waits
// in libtermkey, that ESC gets this one after it as well, so it never stands alone: ESC ESC is Alt
// and ESC, no ESC.
void KeyReader::dropEscape() {
    const bool escapeWaits = next_ < pending_.size()
                                 ? pending_.back() == '\x1b'
                                 : !buffered_.empty() && buffered_.back() == '\x1b';
    if (escapeWaits) pass("\x1b");
}

void KeyReader::startCsi(const char* introducer) {
    filter_ = Filter::csi;
    held_ = introducer;
    intermediate_ = false;
}

// The CSI sequences libtermkey cannot take, all of them forms no terminal sends for a key:
// - with an intermediate byte, or with a private marker (< = > ?) anywhere but at the start of
//   an SGR mouse report: libtermkey 0.22 reads past its tables on them (ESC [ SP E and ESC [ > H
//   crash it, or make it loop for ever, or give keys of no type at all);
// - CSI ... M with fewer than three parameters: libtermkey takes it for the start of an X10
//   mouse report and swallows the three bytes after it.
bool KeyReader::heldIsBroken() const {
    if (intermediate_) return true;
    const char final = held_.back();
    const std::size_t start = held_.front() == '\x1b' ? 2 : 1;
    const std::string_view parameters =
        std::string_view(held_).substr(start, held_.size() - start - 1);
    const bool mouseReport = final == 'M' || final == 'm';
    const auto semicolons = std::count(parameters.begin(), parameters.end(), ';');
    if (parameters.find_first_of("<=>?") != std::string_view::npos) {
        const bool sgrMouse =
            mouseReport && parameters.front() == '<' && semicolons == 2 &&
            parameters.find_first_not_of("0123456789;", 1) == std::string_view::npos;
        return !sgrMouse;
    }
    return mouseReport && !parameters.empty() && semicolons < 2;
}

void KeyReader::releaseCsi() {
    if (!heldIsBroken()) {
        pass(held_);
    } else if (held_.front() == '\x1b') {
        dropEscape();
    }
    held_.clear();
    filter_ = Filter::ground;
}

bool KeyReader::takenAlone(std::string_view own) const {
    if (!std::string_view(taken_).ends_with(own)) return false;
    const std::string_view before = std::string_view(taken_).substr(0, taken_.size() - own.size());
    return before.find_first_of("\x1b\x9b") == std::string_view::npos;
}

void KeyReader::flush() {
    // A lone ESC goes on, to be forced out as ESC; a CSI without its final byte, a string
    // without its terminator and a UTF-8 character cut short are dropped.
    if (filter_ == Filter::escape) {
        pass("\x1b");
    } else if (filter_ != Filter::ground && !held_.empty() && held_.front() == '\x1b') {
        dropEscape();
    } else if (filter_ == Filter::string) {
        dropEscape();
    }
    held_.clear();
    filter_ = Filter::ground;
    pushPending();
    flushing_ = true;
    waiting_ = false;
}

void KeyReader::pushPending() {
    if (next_ < pending_.size()) {
        const std::size_t pushed =
            termkey_push_bytes(termKey_, pending_.data() + next_, pending_.size() - next_);
        buffered_.append(pending_, next_, pushed);
        next_ += pushed;
    }
}

// After each call of libtermkey, the bytes it took from its buffer are known (taken_): the
// bytes of the key it gave out, after what was left of the key before it. A character counts
// only when it stands alone at the end of those bytes, with no escape before it.
std::optional<TerminalInput> KeyReader::next() {
    for (;;) {
        // A flush forces out what libtermkey holds at that moment, and only that: the bytes
        // that come after it are read as they come.
        if (!flushing_) pushPending();
        TermKeyKey key{};
        const TermKeyResult result =
            flushing_ ? termkey_getkey_force(termKey_, &key) : termkey_getkey(termKey_, &key);
        forced_ = flushing_;
        const std::size_t left =
            termkey_get_buffer_size(termKey_) - termkey_get_buffer_remaining(termKey_);
        const std::size_t taken = buffered_.size() - std::min(left, buffered_.size());
        taken_.assign(buffered_, 0, taken);
        buffered_.erase(0, taken);
        flushing_ = flushing_ && !buffered_.empty();
        if (result == TERMKEY_RES_KEY) {
            waiting_ = false;
            if (auto input = interpret(key)) return input;
            continue;
        }
        if (next_ < pending_.size()) {
            // libtermkey's buffer is full: a sequence longer than it never completes, so what
            // it holds is taken as it stands.
            if (result == TERMKEY_RES_AGAIN) flushing_ = true;
            continue;
        }
        pending_.clear();
        next_ = 0;
        waiting_ = result == TERMKEY_RES_AGAIN;
        return std::nullopt;
    }
}

std::optional<TerminalInput> KeyReader::interpret(const TermKeyKey& key) {
    // libtermkey reads an SS3 sequence it does not know (ESC O Y) as Alt+O and a character: the
    // character is the sequence's last byte, never a typed one.
    const bool ss3Final = std::exchange(ss3Started_, false);
    if (ss3Final && key.type == TERMKEY_TYPE_UNICODE && key.modifiers == 0 &&
        key.code.codepoint >= 0x40 && key.code.codepoint <= 0x7E && taken_.size() == 1) {
        return std::nullopt;
    }
    if (key.type == TERMKEY_TYPE_UNICODE && key.modifiers == TERMKEY_KEYMOD_ALT &&
        key.code.codepoint == 'O' && !forced_) {
        ss3Started_ = true;
        return std::nullopt;
    }
    if (key.type == TERMKEY_TYPE_UNKNOWN_CSI) {
        long args[16];
        std::size_t count = 16;
        unsigned long command = 0;
        if (termkey_interpret_csi(termKey_, &key, args, &count, &command) == TERMKEY_RES_KEY &&
            command == '~' && count == 1) {
            if (args[0] == 200) {
                inPaste_ = true;
                paste_.clear();
            } else if (args[0] == 201 && inPaste_) {
                inPaste_ = false;
                return TerminalInput{TerminalInput::Kind::paste, std::move(paste_)};
            }
        }
        return std::nullopt;
    }
    if (inPaste_) {
        // Only the characters of a paste are kept; Enter, Tab and the rest are left out.
        std::string own;
        if (key.type == TERMKEY_TYPE_UNICODE) {
            cp437::appendUtf8(own, static_cast<char32_t>(key.code.codepoint));
        }
        if (key.type == TERMKEY_TYPE_UNICODE && key.modifiers == 0 && takenAlone(own)) {
            const auto glyph = glyphOf(key.code.codepoint);
            if (glyph && paste_.size() < kLongestPaste) paste_ += *glyph;
        } else if (key.type == TERMKEY_TYPE_KEYSYM && key.code.sym == TERMKEY_SYM_SPACE &&
                   key.modifiers == 0 && paste_.size() < kLongestPaste) {
            paste_ += ' ';
        }
        return std::nullopt;
    }
    if (key.type == TERMKEY_TYPE_KEYSYM && key.modifiers == 0) {
        // ESC is ESC only when nothing came after it within the wait, and never what is left of
        // a sequence cut short.
        if (key.code.sym == TERMKEY_SYM_ESCAPE && !(forced_ && takenAlone("\x1b"))) {
            return std::nullopt;
        }
        if (auto text = keyOfSymbol(key.code.sym))
            return TerminalInput{TerminalInput::Kind::key, *text};
        return std::nullopt;
    }
    if (key.type != TERMKEY_TYPE_UNICODE) return std::nullopt;  // mouse, reports, F-keys
    // A character that libtermkey read out of an escape sequence (keypad digits in application
    // mode, the CSI u forms of keyboard protocols the program never asks for, what follows
    // ESC ESC) is never typed: such bytes must not act as commands.
    std::string own;
    cp437::appendUtf8(own, static_cast<char32_t>(key.code.codepoint));
    if (key.modifiers == TERMKEY_KEYMOD_CTRL) {
        // libtermkey gives the control bytes as Ctrl and a letter (12 as Ctrl-L), 0 as Ctrl-Space.
        own.assign(1, static_cast<char>(key.code.codepoint == ' ' ? 0 : key.code.codepoint & 0x1F));
    }
    if (!takenAlone(own)) return std::nullopt;
    if (key.modifiers == TERMKEY_KEYMOD_CTRL) {
        switch (key.code.codepoint) {
            case 'l':
                return TerminalInput{TerminalInput::Kind::repaint, {}};
            case 'h':
                return TerminalInput{TerminalInput::Kind::key, oneKey(keys::kBackspace)};
            case 'j':
                return TerminalInput{TerminalInput::Kind::key, oneKey(keys::kEnter)};
            default:
                return std::nullopt;
        }
    }
    if (key.modifiers != 0) return std::nullopt;  // Alt and a character
    if (const auto glyph = glyphOf(key.code.codepoint)) {
        return TerminalInput{TerminalInput::Kind::key, oneKey(*glyph)};
    }
    return std::nullopt;
}

}  // namespace vantor
