#pragma once
// The checksums a backup's manifest gives its files, so that a backup that was cut short or
// altered is found before anything is restored from it.

#include <cstdint>
#include <string>
#include <string_view>

namespace vantor {

// XXH64 with seed 0 over `bytes`, as the xxHash project defines it: the checksum of an
// engine save in its backup, written "xxh64:" and 16 hexadecimal digits. The game files of a
// savegame folder keep 64-bit FNV-1a (16 digits alone), which a hole in a sparse file adds in
// a few steps; a save of the engine is one string in memory, megabytes long, where FNV-1a's one
// multiplication per byte cost 6.1 ms on a 5 MB save and XXH64 0.27 ms. No library the
// program builds on offers a checksum whose value stays the same from build to build
// (std::hash may change with the standard library), hence this one.
std::uint64_t xxh64(std::string_view bytes);

// The manifest's text of a save's checksum: "xxh64:" and the 16 digits.
std::string saveChecksumText(std::string_view bytes);

}  // namespace vantor
