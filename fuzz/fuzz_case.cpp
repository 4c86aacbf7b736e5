/*
 * Turns fuzzer bytes into a test case and a test case back into bytes. Decoding takes input of any
 * length: choices and counts are brought into range by modulo, and missing bytes read as 0.
 * Several byte strings can therefore stand for the same case, while encoding writes one fixed
 * form. Both directions follow the same order, first byte, file shapes, patches, then keys with
 * the other programs' writes in between, so a change to one needs the matching change to the
 * other.
 */
#include "fuzz/fuzz_case.hpp"

#include <stdexcept>

#include "console/keys.hpp"

namespace vantor::fuzz {

namespace {

// Reads the input front to back; past its end every byte reads as 0.
class ByteReader {
  public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool done() const { return at_ >= bytes_.size(); }
    std::uint8_t byte() { return done() ? 0 : bytes_[at_++]; }
    // Low byte first, as putWord writes it: 0x34 0x12 reads as 0x1234. The low byte has a
    // statement of its own because the operands of | have no fixed order of evaluation.
    std::uint16_t word() {
        const std::uint8_t low = byte();
        return static_cast<std::uint16_t>(low | (byte() << 8));
    }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

// The order must match the key bytes from kUp to kPageDown, since the position in this table is
// the distance from kUp both in decoding and in encoding.
constexpr std::array<unsigned char, 6> kScanCodes = {keys::kUp,    keys::kPageUp, keys::kLeft,
                                                     keys::kRight, keys::kDown,   keys::kPageDown};

void putWord(std::string& out, std::uint16_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

}  // namespace

FuzzCase decodeFuzzCase(std::span<const std::uint8_t> bytes) {
    ByteReader in(bytes);
    FuzzCase c;
    const std::uint8_t first = in.byte();
    // A first byte of 3 gives slot 4 in German, and 133 gives the same slot in English.
    c.slot = first % 10 + 1;
    c.language = (first & kEnglishBit) != 0 ? Language::english : Language::german;
    for (FileShape& shape : c.files) {
        // One byte carries three choices: 45, binary 101101, gives kind 1, a lower-case name and,
        // from 45 >> 3, under 5.
        const std::uint8_t kind = in.byte();
        shape.kind = static_cast<FileShape::Kind>(kind % 4);
        shape.lowerCaseName = (kind & 4) != 0;
        shape.under = static_cast<FileShape::Under>((kind >> 3) % 7);
        shape.amount = in.word();
    }
    const int patches = static_cast<int>(in.byte() % (kMaxPatches + 1));
    for (int i = 0; i < patches; ++i) {
        Patch p;
        p.file = static_cast<FileId>(in.byte() % 4);
        p.offset = in.word();
        p.value = in.byte();
        c.patches.push_back(p);
    }
    while (!in.done() && c.keys.size() < kMaxKeys) {
        const std::uint8_t b = in.byte();
        if (b == key_bytes::kIdle) {
            c.keys.emplace_back();
        } else if (b >= key_bytes::kUp && b <= key_bytes::kPageDown) {
            c.keys.push_back(keys::extended(kScanCodes[b - key_bytes::kUp]));
        } else if (b == key_bytes::kScanCode) {
            c.keys.push_back(keys::extended(in.byte()));
        } else if (b == key_bytes::kCharacter) {
            c.keys.emplace_back(1, static_cast<char>(in.byte()));
        } else if (b == key_bytes::kOtherWrite) {
            OtherWrite w;
            const std::uint8_t what = in.byte();
            w.file = static_cast<FileId>(what % 4);
            w.kind = static_cast<OtherWrite::Kind>((what >> 2) % 3);
            w.offset = in.word();
            w.value = in.byte();
            // The write falls before the key that comes next: after three keys it gets 3, the
            // index of the fourth.
            w.beforeKey = c.keys.size();
            // A write past the limit is dropped only after its bytes are read, so the bytes behind
            // it keep their meaning.
            if (c.otherWrites.size() < kMaxKeys) c.otherWrites.push_back(w);
        } else {
            c.keys.emplace_back(1, static_cast<char>(b));
        }
    }
    return c;
}

std::string encodeFuzzCase(const FuzzCase& c) {
    // Checked before anything is written, because decoding would turn such values into others:
    // slot 11 in German would be byte 10 and come back as slot 1.
    if (c.slot < 1 || c.slot > 10 || c.patches.size() > kMaxPatches || c.keys.size() > kMaxKeys ||
        c.otherWrites.size() > kMaxKeys) {
        throw std::invalid_argument("fuzz case beyond the encoding's limits");
    }
    std::string out;
    // In English the first byte is 130 up to 139, which leaves the same slot mod 10.
    const int first = c.language == Language::english ? kEnglishFirstByte + c.slot - 1 : c.slot - 1;
    out.push_back(static_cast<char>(first));
    for (const FileShape& shape : c.files) {
        out.push_back(static_cast<char>(static_cast<int>(shape.kind) |
                                        (shape.lowerCaseName ? 4 : 0) |
                                        (static_cast<int>(shape.under) << 3)));
        putWord(out, shape.amount);
    }
    out.push_back(static_cast<char>(c.patches.size()));
    for (const Patch& p : c.patches) {
        out.push_back(static_cast<char>(p.file));
        putWord(out, p.offset);
        out.push_back(static_cast<char>(p.value));
    }
    std::size_t nextWrite = 0;
    // The calls share nextWrite, so a write goes out at most once. The writes must be sorted by
    // beforeKey, since one that is not yet due holds back those behind it.
    const auto putWritesBefore = [&](std::size_t key) {
        for (; nextWrite < c.otherWrites.size() && c.otherWrites[nextWrite].beforeKey <= key;
             ++nextWrite) {
            const OtherWrite& w = c.otherWrites[nextWrite];
            out.push_back(static_cast<char>(key_bytes::kOtherWrite));
            out.push_back(
                static_cast<char>(static_cast<int>(w.file) | (static_cast<int>(w.kind) << 2)));
            putWord(out, w.offset);
            out.push_back(static_cast<char>(w.value));
        }
    };
    for (std::size_t k = 0; k < c.keys.size(); ++k) {
        putWritesBefore(k);
        const std::string& key = c.keys[k];
        if (key.empty()) {
            out.push_back(static_cast<char>(key_bytes::kIdle));
        } else if (key.size() == 2 && key[0] == '\0') {
            const auto scan = static_cast<unsigned char>(key[1]);
            // Keys in the table get the one-byte form; another scan code needs kScanCode and a
            // second byte.
            std::size_t i = 0;
            while (i < kScanCodes.size() && kScanCodes[i] != scan) ++i;
            if (i < kScanCodes.size()) {
                out.push_back(static_cast<char>(key_bytes::kUp + i));
            } else {
                out.push_back(static_cast<char>(key_bytes::kScanCode));
                out.push_back(static_cast<char>(scan));
            }
        } else if (key.size() == 1) {
            const auto b = static_cast<std::uint8_t>(key[0]);
            // A character with the value of a key byte needs kCharacter in front, or decoding
            // would take it for an idle step, a special key or a write.
            if (b == key_bytes::kIdle || (b >= key_bytes::kUp && b <= key_bytes::kOtherWrite)) {
                out.push_back(static_cast<char>(key_bytes::kCharacter));
            }
            out.push_back(key[0]);
        } else {
            throw std::invalid_argument("a key of the fuzz case is no key text");
        }
    }
    // Writes placed after the last key have beforeKey equal to the number of keys, so the loop has
    // not reached them.
    putWritesBefore(c.keys.size());
    return out;
}

}  // namespace vantor::fuzz
