#pragma once
// The saves of the game's open-source engine as files of the current folder: which files may
// be saves, and the first bytes of one, read without following a link. What the bytes say is
// the records layer's business.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "savefolder/save_folder.hpp"

namespace vantor {

// A file of the current folder that may be a save of the engine.
struct ListedSaveFile {
    std::string name;  // as found on disk
    std::uint64_t size = 0;
    friend bool operator==(const ListedSaveFile&, const ListedSaveFile&) = default;
};

// True when the name ends in ".sav" or ".asav", in any case, with something before the dot.
bool hasEngineSaveName(std::string_view name);

// The plain files of the current folder with a save's name, in name order. Symbolic links, files
// with more than one hard link, folders, FIFOs and other special files are left out: they are
// never opened. Hidden names (a leading dot) are left out too. A folder that cannot be listed
// throws FatalError 75.
std::vector<ListedSaveFile> listEngineSaveFiles(
    const SaveFolder& folder, std::source_location where = std::source_location::current());

// True when listEngineSaveFiles would list a file: it stops at the first, so that asking costs
// one look at a file where the list looks at each (a file look is slow on Windows).
bool holdsEngineSaveFile(const SaveFolder& folder,
                         std::source_location where = std::source_location::current());

// Up to `count` bytes from the start of the file `name` of the current folder, fewer when the
// file is shorter. Nothing when the name is no longer a plain file of one name (removed, or
// replaced by a link or something special since it was listed) or cannot be read: the caller
// lists it as unreadable. Takes no lock and writes nothing.
std::optional<std::string> readFileStart(const SaveFolder& folder, std::string_view name,
                                         std::size_t count);

// The first of `folders` that is a folder (a link to one counts, as for any path the user
// names), or nothing when none is.
std::optional<std::string> firstExistingFolder(const std::vector<std::string>& folders);

}  // namespace vantor
