#include "savefolder/save_listing.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "fatal/fatal_error.hpp"
#include "savefolder/file_system.hpp"
#include "savefolder/unique_fd.hpp"

namespace vantor {

namespace {

bool endsInAnyCase(std::string_view name, std::string_view ending) {
    return name.size() > ending.size() &&
           sameIgnoringCase(name.substr(name.size() - ending.size()), ending);
}

// A plain file with one name, as the listing keeps it.
bool isSingleFile(const files::FileInfo& info) {
    return info.kind == files::Kind::file && info.links == 1;
}

// Calls `found` with each file listEngineSaveFiles lists, in the folder's own order, until it
// returns false.
template <class Found>
void eachEngineSaveFile(const SaveFolder& folder, std::source_location where, Found found) {
    const int current = folder.currentFolderDescriptor();
    const std::optional<std::vector<std::string>> names = files::listFolder(current);
    if (!names) {
        throw FatalError(FatalError::kAccess, static_cast<int>(where.line()),
                         std::string("cannot list the folder: ") + std::strerror(errno));
    }
    for (const std::string& name : *names) {
        if (name.front() == '.' || !hasEngineSaveName(name)) continue;
        files::FileInfo info;
        if (!files::entryInfo(current, name, info) || !isSingleFile(info)) continue;
        if (!found(ListedSaveFile{name, static_cast<std::uint64_t>(info.size)})) return;
    }
}

}  // namespace

bool hasEngineSaveName(std::string_view name) {
    return endsInAnyCase(name, ".sav") || endsInAnyCase(name, ".asav");
}

std::vector<ListedSaveFile> listEngineSaveFiles(const SaveFolder& folder,
                                                std::source_location where) {
    std::vector<ListedSaveFile> found;
    eachEngineSaveFile(folder, where, [&](ListedSaveFile file) {
        found.push_back(std::move(file));
        return true;
    });
    std::sort(found.begin(), found.end(),
              [](const ListedSaveFile& a, const ListedSaveFile& b) { return a.name < b.name; });
    return found;
}

bool holdsEngineSaveFile(const SaveFolder& folder, std::source_location where) {
    bool any = false;
    eachEngineSaveFile(folder, where, [&](const ListedSaveFile&) {
        any = true;
        return false;
    });
    return any;
}

std::optional<std::string> readFileStart(const SaveFolder& folder, std::string_view name,
                                         std::size_t count) {
    // files::openFile refuses a link put under the name since the listing and never waits on
    // a FIFO.
    UniqueFd fd(
        files::openFile(folder.currentFolderDescriptor(), std::string(name), files::Access::read));
    files::FileInfo info;
    if (!fd || !files::infoOf(fd.get(), info) || !isSingleFile(info)) return std::nullopt;
    std::string bytes(count, '\0');
    std::size_t have = 0;
    while (have < count) {
        const std::int64_t got = files::readAt(fd.get(), bytes.data() + have, count - have,
                                               static_cast<std::int64_t>(have));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        if (got == 0) break;
        have += static_cast<std::size_t>(got);
    }
    bytes.resize(have);
    return bytes;
}

std::optional<std::string> firstExistingFolder(const std::vector<std::string>& folders) {
    for (const std::string& folder : folders) {
        files::FileInfo info;
        if (files::pathInfo(files::pathOf(folder), info) && info.kind == files::Kind::folder) {
            return folder;
        }
    }
    return std::nullopt;
}

}  // namespace vantor
