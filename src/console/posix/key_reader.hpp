#pragma once
// KeyReader: the bytes a terminal sends, turned into the keys the program reads, with
// libtermkey. It only parses; reading the terminal and timing the ESC wait are the caller's
// part, so it can be fed any bytes in tests and the fuzzer.
//
// Every sequence is one input: a whole CSI (ESC [ parameters, intermediates, final byte), SS3
// (ESC O x), ESC and one character (Alt), a mouse report (X10, SGR, urxvt), a UTF-8 character.
// The keys the screens know come out as key texts (keys.hpp): the cursor keys in their normal
// and application forms, Page Up/Down as ESC [ 5 ~ / ESC [ 6 ~ and as the terminfo entry lists
// them, Enter, Backspace and Delete, characters with a code page 437 glyph. Every other
// sequence is dropped here, so no screen ever sees it. An ESC is ESC only when flush() is
// called while it waits alone. Text between the bracketed paste markers comes out as one paste.

#include <termkey.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace vantor {

// How long a lone ESC waits for the rest of a sequence before it counts as ESC: an arrow whose
// bytes arrive up to 100 ms apart (a slow remote link) still is one key, with room to spare,
// and a pressed ESC still acts at once to the eye.
inline constexpr std::chrono::milliseconds kEscapeWait{200};

struct TerminalInput {
    enum class Kind {
        key,      // `text` is a key text as the console delivers it
        paste,    // `text` is pasted text, code page 437 bytes 32 and up
        repaint,  // Ctrl-L: the whole screen again
    };
    Kind kind = Kind::key;
    std::string text;
    friend bool operator==(const TerminalInput&, const TerminalInput&) = default;
};

class KeyReader {
  public:
    // Reads the key codes of `terminalType` from its terminfo entry (an unknown type or none
    // still reads the common forms). Throws std::runtime_error when libtermkey cannot start.
    explicit KeyReader(const char* terminalType);
    ~KeyReader();
    KeyReader(const KeyReader&) = delete;
    KeyReader& operator=(const KeyReader&) = delete;

    // Adds bytes read from the terminal; any number, in any pieces.
    void feed(std::string_view bytes);

    // The next whole input of the bytes fed so far, or nothing when they hold none yet.
    std::optional<TerminalInput> next();

    // True when the bytes fed end in what may be the start of a sequence (an ESC, ESC [ ...):
    // the caller waits kEscapeWait for more, then calls flush().
    bool waiting() const { return waiting_ || filter_ != Filter::ground; }

    // No more bytes came within the wait: what is pending is taken as it stands (a lone ESC as
    // ESC, an ESC [ without more as Alt+[, which is dropped). Afterwards next() gives it.
    void flush();

  private:
    std::optional<TerminalInput> interpret(const TermKeyKey& key);

    TermKey* termKey_ = nullptr;
    bool takenAlone(std::string_view own) const;
    void admit(unsigned char byte);
    void startCsi(const char* introducer);
    void startUtf8(unsigned char first);
    void pass(std::string_view bytes);
    void pushPending();
    void dropEscape();
    void releaseCsi();
    bool heldIsBroken() const;

    enum class Filter { ground, escape, csi, string, stringEscape, utf8 };
    Filter filter_ = Filter::ground;
    std::string held_;  // a CSI sequence not yet complete
    bool intermediate_ = false;
    int utf8Left_ = 0;              // continuation bytes still to come of a UTF-8 character
    unsigned char utf8Low_ = 0x80;  // and the range of the next one
    unsigned char utf8High_ = 0xBF;

    std::string pending_;  // bytes fed and not yet in libtermkey's buffer, from next_ on
    std::size_t next_ = 0;
    std::string buffered_;  // the bytes in libtermkey's buffer
    std::string taken_;     // the bytes libtermkey took for the key it gave out last
    bool waiting_ = false;
    bool flushing_ = false;
    bool forced_ = false;
    bool ss3Started_ = false;  // the key before was ESC O, not forced out  // the key given out
                               // last was forced out by flush()
    bool inPaste_ = false;
    std::string paste_;
};

}  // namespace vantor
