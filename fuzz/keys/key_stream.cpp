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

// The keypad's application-mode keys as the characters printed on them: the SS3 final bytes
// p-y for 0-9, n . o / j * m - k + (and the VT100 comma l as +), M for Enter; the CSI u numbers
// 57399 on in the same order, 57414 for Enter.
std::optional<std::string> keypadKey(const std::string& bytes) {
    static const std::string_view printed = "0123456789./*-+";
    static const std::string_view finals = "pqrstuvwxynojmk";
    if (bytes == "\x1BOM" || bytes == "\x1B[57414u") return "\r";
    if (bytes == "\x1BOl") return "+";
    for (std::size_t i = 0; i < printed.size(); ++i) {
        const std::string ss3{'\x1B', 'O', finals[i]};
        std::string csi = "\x1B[";
        csi.append(std::to_string(57399 + i)).push_back('u');
        if (bytes == ss3 || bytes == csi) return std::string(1, printed[i]);
    }
    return std::nullopt;
}

// Any byte but the ones that end a string (BEL, CAN, SUB, ESC, ST).
char stringByte(Bytes& in) {
    char c = static_cast<char>(in.next());
    if (c == '\x07' || c == '\x18' || c == '\x1A' || c == '\x1B' || c == '\x9C') c = 'z';
    return c;
}

Piece nextPiece(Bytes& in) {
    const auto exactly = [](std::string bytes, TerminalInput input) {
        return Piece{std::move(bytes), {Expected::Shape::exactly, std::move(input)}};
    };
    const auto sequence = [](std::string bytes) {
        return Piece{std::move(bytes), {Expected::Shape::sequence, {}}};
    };
    switch (in.next() % 14) {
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
            // Kept for their own pieces: the X10 and highlight mouse reports, the Linux
            // console's function keys and the paste markers.
            if ((final == 'M' || final == 't' || final == 'T' || final == '[') &&
                parameters.empty() && intermediates.empty()) {
                final = 'N';
            }
            if (final == '~' && intermediates.empty() &&
                (parameters == "200" || parameters == "201")) {
                final = '}';
            }
            bytes += parameters + intermediates + final;
            if (const auto key = keypadKey(bytes)) return exactly(bytes, {Kind::key, *key});
            return sequence(bytes);
        }
        case 6: {
            const std::string bytes = std::string("\x1BO") + in.within(0x40, 0x7E);
            if (const auto key = keypadKey(bytes)) return exactly(bytes, {Kind::key, *key});
            return sequence(bytes);
        }
        case 7: {
            char c = in.within(0x20, 0x7E);
            if (c == '[' || c == 'O' || c == ']' || c == 'P' || c == '_' || c == '^' || c == 'X') {
                c = 'x';
            }
            return sequence(std::string("\x1B") + c);
        }
        case 8: {
            // An X10 mouse report, its coordinates as bytes or (mode 1005) as UTF-8 characters.
            std::string bytes = "\x1B[M";
            for (int i = 0; i < 3; ++i) {
                if (in.next() % 2 == 0) {
                    bytes += in.within(0xC2, 0xDF);
                    bytes += in.within(0x80, 0xBF);
                } else {
                    bytes += in.within(0x20, 0x7E);
                }
            }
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
            // An OSC, DCS, APC, PM or SOS string, its introducer in seven bits, eight bits or as
            // a UTF-8 character, its text of any bytes (ESC and another byte among them), ended
            // by BEL, ESC \ or ST: no key at all.
            static const char* const introducers[] = {"\x1B]",    "\x1BP",    "\x1B_",   "\x1B^",
                                                      "\x1BX",    "\x9D",     "\x90",    "\x9F",
                                                      "\xC2\x9D", "\xC2\x9F", "\xC2\x98"};
            std::string bytes = introducers[in.next() % 11];
            for (int n = in.next() % 16; n > 0; --n) {
                if (in.next() % 8 == 0) bytes += '\x1B';
                bytes += stringByte(in);
                if (bytes.back() == '\\') bytes.back() = 'z';
            }
            static const char* const ends[] = {"\x07", "\x1B\\", "\x9C"};
            return Piece{bytes + ends[in.next() % 3], {}};
        }
        case 12: {
            // Sequences that only end in their own way: the Linux console's F1-F5, a CSI of
            // hundreds of bytes, a CSI or SS3 that starts with a C1 control sent as UTF-8.
            const int form = in.next() % 3;
            if (form == 0) return sequence(std::string("\x1B[[") + in.within('A', 'E'));
            if (form == 1) {
                return sequence("\x1B[" + std::string(100 + std::size_t{in.next()} * 4, '1') +
                                in.within(0x40, 0x7E));
            }
            std::string bytes = in.next() % 2 == 0 ? "\xC2\x9B" : "\xC2\x8F";
            for (int n = in.next() % 4; n > 0; --n) bytes += in.within(0x30, 0x3F);
            return Piece{bytes + in.within(0x40, 0x7E), {}};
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
                // A character comes only from bytes that stand alone: none of a sequence.
                ok = got.empty() || (got.size() == 1 && !isCharacter(got.front()));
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
