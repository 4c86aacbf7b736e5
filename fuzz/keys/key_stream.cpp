#include "fuzz/keys/key_stream.hpp"

#include <optional>
#include <vector>

#include "console/keys.hpp"
#include "console/posix/key_reader.hpp"

namespace vantor::fuzz {

namespace {

using Kind = TerminalInput::Kind;

// The fuzzer's bytes, read from the front; zeros once they run out.
class Bytes {
  public:
    explicit Bytes(std::span<const std::uint8_t> data) : data_(data) {}
    bool empty() const { return at_ >= data_.size(); }
    std::uint8_t next() { return at_ < data_.size() ? data_[at_++] : 0; }
    // A byte from first to last.
    char within(int first, int last) {
        return static_cast<char>(first + next() % (last - first + 1));
    }

  private:
    std::span<const std::uint8_t> data_;
    std::size_t at_ = 0;
};

std::string describe(const TerminalInput& input) {
    std::string text = input.kind == Kind::key     ? "key"
                       : input.kind == Kind::paste ? "paste"
                                                   : "repaint";
    text += "(";
    for (const char byte : input.text) {
        const auto c = static_cast<unsigned char>(byte);
        if (c >= 32 && c < 127) {
            text += static_cast<char>(c);
        } else {
            text += "\\x" + std::string(1, "0123456789ABCDEF"[c >> 4]) + "0123456789ABCDEF"[c & 15];
        }
    }
    return text + ")";
}

std::string printable(const std::string& bytes) {
    return describe({Kind::key, bytes});
}

// What one piece must give: exactly `input`, or (a sequence) at most one key that is neither a
// character nor ESC, or nothing at all.
struct Expected {
    enum class Shape { exactly, sequence, nothing };
    Shape shape = Shape::nothing;
    TerminalInput input{};
};

struct Piece {
    std::string bytes;
    Expected expected;
    bool waitAfter = false;  // the ESC wait runs out after the piece
};

bool isCharacter(const TerminalInput& input) {
    return input.kind != Kind::key || input.text.size() != 2;
}

Piece nextPiece(Bytes& in) {
    const auto exactly = [](std::string bytes, TerminalInput input) {
        return Piece{std::move(bytes), {Expected::Shape::exactly, std::move(input)}};
    };
    const auto sequence = [](std::string bytes) {
        return Piece{std::move(bytes), {Expected::Shape::sequence, {}}};
    };
    switch (in.next() % 13) {
        case 0:
        case 1: {
            const char c = in.within(0x21, 0x7E);
            return exactly(std::string(1, c), {Kind::key, std::string(1, c)});
        }
        case 2: {
            static const char* const umlauts[][2] = {
                {"\xC3\xA4", "\x84"}, {"\xC3\x9F", "\xE1"}, {"\xE2\x96\x88", "\xDB"}, {" ", " "}};
            const auto& u = umlauts[in.next() % 4];
            return exactly(u[0], {Kind::key, u[1]});
        }
        case 3: {
            static const std::pair<const char*, unsigned char> known[] = {
                {"\x1B[A", keys::kUp},       {"\x1BOA", keys::kUp},    {"\x1B[B", keys::kDown},
                {"\x1BOD", keys::kLeft},     {"\x1B[C", keys::kRight}, {"\x1B[5~", keys::kPageUp},
                {"\x1B[6~", keys::kPageDown}};
            const auto& k = known[in.next() % 7];
            return exactly(k.first, {Kind::key, keys::extended(k.second)});
        }
        case 4: {
            static const std::pair<const char*, const char*> controls[] = {
                {"\r", "\r"}, {"\x7F", "\b"}, {"\x08", "\b"}, {"\n", "\r"}};
            const auto& c = controls[in.next() % 4];
            return exactly(c.first, {Kind::key, c.second});
        }
        case 5: {
            // CSI: parameter bytes, intermediate bytes, a final byte.
            std::string bytes = "\x1B[";
            std::string parameters;
            for (int n = in.next() % 6; n > 0; --n) parameters += in.within(0x30, 0x3F);
            std::string intermediates;
            for (int n = in.next() % 3; n > 0; --n) intermediates += in.within(0x20, 0x2F);
            char final = in.within(0x40, 0x7E);
            // Kept for their own pieces: the X10 mouse report and the paste markers.
            if (final == 'M' && parameters.empty() && intermediates.empty()) final = 'N';
            if (final == '~' && intermediates.empty() &&
                (parameters == "200" || parameters == "201")) {
                final = '}';
            }
            return sequence(bytes + parameters + intermediates + final);
        }
        case 6:
            return sequence(std::string("\x1BO") + in.within(0x40, 0x7E));
        case 7: {
            char c = in.within(0x20, 0x7E);
            if (c == '[' || c == 'O' || c == ']' || c == 'P') c = 'x';
            return sequence(std::string("\x1B") + c);
        }
        case 8: {
            std::string bytes = "\x1B[M";
            for (int i = 0; i < 3; ++i) bytes += in.within(0x20, 0x7E);
            return sequence(bytes);
        }
        case 9: {
            std::string bytes = "\x1B[<";
            bytes += std::to_string(in.next()) + ";" + std::to_string(in.next() * 3) + ";" +
                     std::to_string(in.next() % 60);
            bytes += in.next() % 2 == 0 ? 'M' : 'm';
            return sequence(bytes);
        }
        case 10: {
            std::string text;
            for (int n = in.next() % 12; n > 0; --n) text += in.within(0x20, 0x7E);
            return exactly("\x1B[200~" + text + "\x1B[201~", {Kind::paste, text});
        }
        case 11: {
            // An OSC or DCS string, ended by BEL or ESC \.
            std::string bytes = in.next() % 2 == 0 ? "\x1B]" : "\x1BP";
            for (int n = in.next() % 12; n > 0; --n) bytes += in.within(0x20, 0x7E);
            return Piece{bytes + (in.next() % 2 == 0 ? "\x07" : "\x1B\\"), {}};
        }
        default: {
            Piece esc = exactly("\x1B", {Kind::key, "\x1B"});
            esc.waitAfter = true;
            return esc;
        }
    }
}

// Feeds `bytes` in pieces of 1 to 8 bytes and collects every input.
void feedInPieces(KeyReader& reader, const std::string& bytes, int pieceSize,
                  std::vector<TerminalInput>& out) {
    for (std::size_t at = 0; at < bytes.size(); at += static_cast<std::size_t>(pieceSize)) {
        reader.feed(std::string_view(bytes).substr(at, static_cast<std::size_t>(pieceSize)));
        while (auto input = reader.next()) out.push_back(*input);
    }
}

void flush(KeyReader& reader, std::vector<TerminalInput>& out) {
    if (reader.waiting()) reader.flush();
    while (auto input = reader.next()) out.push_back(*input);
}

std::string checkPieces(Bytes& in, int pieceSize) {
    KeyReader reader("xterm-256color");
    std::string sent;
    for (int count = 0; !in.empty() && count < 200; ++count) {
        const Piece piece = nextPiece(in);
        sent += piece.bytes;
        std::vector<TerminalInput> got;
        feedInPieces(reader, piece.bytes, pieceSize, got);
        if (piece.waitAfter) flush(reader, got);
        const Expected& e = piece.expected;
        bool ok = false;
        switch (e.shape) {
            case Expected::Shape::exactly:
                ok = got.size() == 1 && got.front() == e.input;
                break;
            case Expected::Shape::sequence:
                ok = got.empty() || (got.size() == 1 && !isCharacter(got.front()));
                // Keypad Enter (ESC O M) and Backspace-like keysyms come as a key of their own.
                ok = ok || (got.size() == 1 && got.front().kind == Kind::key &&
                            (got.front().text == "\r" || got.front().text == "\b"));
                break;
            case Expected::Shape::nothing:
                ok = got.empty();
                break;
        }
        if (!ok) {
            std::string message = "piece " + printable(piece.bytes) + " after " +
                                  printable(sent.substr(0, sent.size() - piece.bytes.size())) +
                                  " gave:";
            for (const auto& input : got) message += " " + describe(input);
            return message;
        }
    }
    std::vector<TerminalInput> rest;
    flush(reader, rest);
    if (!rest.empty()) return "left over at the end: " + describe(rest.front());
    return {};
}

std::string checkRaw(Bytes& in, std::uint8_t shape) {
    KeyReader reader("xterm-256color");
    const int pieceSize = 1 + shape % 8;
    std::string fed;
    for (int piece = 0; !in.empty(); ++piece) {
        std::string bytes;
        for (int i = 0; i < pieceSize && !in.empty(); ++i) bytes += static_cast<char>(in.next());
        std::vector<TerminalInput> got;
        reader.feed(bytes);
        fed += bytes;
        while (auto input = reader.next()) got.push_back(*input);
        const bool waitRunsOut = ((shape >> 3) + piece) % 3 == 0;
        for (const auto& input : got) {
            if (input.kind == Kind::key && input.text == "\x1B") {
                return "ESC without a wait, after " + printable(fed);
            }
        }
        if (waitRunsOut && reader.waiting()) {
            reader.flush();
            std::vector<TerminalInput> forced;
            while (auto input = reader.next()) forced.push_back(*input);
            for (const auto& input : forced) {
                if (input.kind == Kind::key && input.text == "\x1B" && fed.back() != '\x1B') {
                    return "ESC from a sequence cut short: " + printable(fed);
                }
            }
        }
    }
    return {};
}

}  // namespace

std::string checkKeyStream(std::span<const std::uint8_t> data) {
    Bytes in(data);
    const std::uint8_t shape = in.next();
    if (shape % 2 == 0) return checkRaw(in, static_cast<std::uint8_t>(shape >> 1));
    return checkPieces(in, 1 + (shape >> 1) % 8);
}

}  // namespace vantor::fuzz
