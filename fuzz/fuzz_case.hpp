#pragma once
// One fuzz run as data: how the files of one savegame are shaped and which keys are pressed.
// Any byte string decodes into a case, and a case encodes into bytes that decode into it again,
// so the seed corpus is written from cases and the fuzzer mutates plain bytes.
//
// The bytes, in order (bytes past the end read as 0):
//   1 byte     the savegame whose files are shaped: value mod 10, plus 1; bit 7 set runs the
//              program in English (--lang=en), clear in German
//   4 x 3      the shape of SAVEINFO.DAT, LIGLOB.DAT, BASE.DAT, SOLDIER.DAT: kind mod 4 in
//              bits 0-1, the lower-case name in bit 2, what stands under the name (Under,
//              bits 3-7 mod 7), then a 16-bit little-endian amount
//   1 byte     the number of patches, mod 65; then 4 bytes each: file mod 4, 16-bit
//              little-endian offset, value
//   the rest   keys, one byte each (see key_bytes), at most kMaxKeys, and among them the
//              writes of another program (0x88 and four bytes, see OtherWrite)

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "tables/language.hpp"

namespace vantor::fuzz {

// The four files of a savegame, in the order of the encoding.
enum class FileId : std::uint8_t { saveInfo, money, base, soldier };
inline constexpr std::array<const char*, 4> kFileNames = {"SAVEINFO.DAT", "LIGLOB.DAT", "BASE.DAT",
                                                          "SOLDIER.DAT"};

// How a file differs from the demo game's file of the same name.
struct FileShape {
    enum class Kind : std::uint8_t { asBuilt, missing, cut, extended };
    Kind kind = Kind::asBuilt;
    // cut: the new length is amount mod (length + 1); extended: amount mod 4096, plus 1, bytes
    // are added, repeating the file from its start (zero bytes for an empty file).
    std::uint16_t amount = 0;
    // The file's name in lower case ("base.dat"), which the program must find all the same.
    bool lowerCaseName = false;
    // What stands under the file's name in the savegame folder: the file itself, or a link to a
    // file outside the game folder (by its absolute or a relative path), a link to the file of
    // the same name in the next savegame folder, a hard link to a file outside, a FIFO or a
    // folder. The files outside hold the shaped file's bytes; the program must never open any
    // of these for writing.
    enum class Under : std::uint8_t {
        plainFile,
        absoluteLinkOut,
        relativeLinkOut,
        linkToNextSavegame,
        hardLinkOut,
        fifo,
        folder
    };
    Under under = Under::plainFile;

    friend bool operator==(const FileShape&, const FileShape&) = default;
};

// One byte of a shaped file set to `value`, at `offset` mod the file's length (none for an
// empty or missing file).
struct Patch {
    FileId file = FileId::saveInfo;
    std::uint16_t offset = 0;
    std::uint8_t value = 0;

    friend bool operator==(const Patch&, const Patch&) = default;
};

// Another program writing a file of the shaped savegame between two keys (only while the file
// is a plain file): a byte changed in place, a new file with that byte changed renamed over the
// old one, or the file cut to `offset` mod (length + 1) bytes. Encoded as 0x88, the file mod 4
// in bits 0-1 and the kind mod 3 in bits 2-7, the 16-bit offset, the value.
struct OtherWrite {
    enum class Kind : std::uint8_t { inPlace, replaced, cut };
    FileId file = FileId::saveInfo;
    Kind kind = Kind::inPlace;
    std::uint16_t offset = 0;  // mod the file's length
    std::uint8_t value = 0;
    std::size_t beforeKey = 0;  // it runs when the program asks for key number beforeKey (0-based)

    friend bool operator==(const OtherWrite&, const OtherWrite&) = default;
};

// A key byte: 0 is a poll that finds no key; 0x80 to 0x85 are the keys without a character
// Up, Page Up, Left, Right, Down, Page Down; 0x86 is the key without a character whose scan
// code is the next byte, 0x87 the key of the character that is the next byte; every other byte
// is the key of that code page 437 character (13 Enter, 27 ESC, 8 Backspace).
namespace key_bytes {
inline constexpr std::uint8_t kIdle = 0x00;
inline constexpr std::uint8_t kUp = 0x80, kPageUp = 0x81, kLeft = 0x82, kRight = 0x83, kDown = 0x84,
                              kPageDown = 0x85;
inline constexpr std::uint8_t kScanCode = 0x86;
inline constexpr std::uint8_t kCharacter = 0x87;
inline constexpr std::uint8_t kOtherWrite = 0x88;
}  // namespace key_bytes

inline constexpr std::uint8_t kEnglishBit = 0x80;  // in the first byte
inline constexpr int kEnglishFirstByte = 130;      // the first byte of slot 1 in English
inline constexpr std::size_t kMaxPatches = 64;
inline constexpr std::size_t kMaxKeys = 512;

struct FuzzCase {
    int slot = 1;  // 1..10
    Language language = Language::german;
    std::array<FileShape, 4> files{};
    std::vector<Patch> patches;           // at most kMaxPatches
    std::vector<std::string> keys;        // key texts as the console delivers them; "" an idle poll
    std::vector<OtherWrite> otherWrites;  // in key order, at most kMaxKeys

    friend bool operator==(const FuzzCase&, const FuzzCase&) = default;
};

// Never fails; extra patches and keys beyond the limits are dropped.
FuzzCase decodeFuzzCase(std::span<const std::uint8_t> bytes);

// The bytes that decode into `fuzzCase`, which must keep to the limits; keys are one character
// or a zero byte and a scan code.
std::string encodeFuzzCase(const FuzzCase& fuzzCase);

}  // namespace vantor::fuzz
