/*
 * Audits what a run added below VANTOR.BAK by comparing two snapshots of the file tree. A new path
 * there is split at its slashes, judged by its depth and its savegame name, and then erased from
 * the later snapshot, so the caller keeps just the entries this check does not cover. File
 * contents are compared with the earlier snapshot and with the versions other programs wrote. New
 * time folders are collected per savegame during the walk and counted after it, since another may
 * turn up until the last entry is seen.
 */
#include "fuzz/backup_check.hpp"

#include <algorithm>
#include <map>
#include <utility>

namespace vantor::fuzz {

namespace {

constexpr char kStore[] = "VANTOR.BAK";

std::string upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

// Cuts at each slash, so the number of parts is the depth: VANTOR.BAK/GAME_1 gives 2, and a path
// without a slash gives 1.
std::vector<std::string> split(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t slash; (slash = path.find('/', from)) != std::string::npos; from = slash + 1) {
        parts.push_back(path.substr(from, slash - from));
    }
    parts.push_back(path.substr(from));
    return parts;
}

// The entry of `tree` in `folder` whose name is `name` in any case; nothing when none.
const std::pair<const std::string, TreeEntry>* inAnyCase(const TreeSnapshot& tree,
                                                         const std::string& folder,
                                                         const std::string& name) {
    // The map is sorted, so the keys below the folder stand together and the walk can stop at the
    // first other one. The slash belongs to the prefix: without it GAME_1 would also take in
    // GAME_10.
    for (auto it = tree.lower_bound(folder + "/"); it != tree.end(); ++it) {
        if (!it->first.starts_with(folder + "/")) break;
        const std::string rest = it->first.substr(folder.size() + 1);
        // A further slash means the entry lies in a subfolder and is not a file of the savegame
        // folder itself.
        if (rest.find('/') == std::string::npos && upper(rest) == upper(name)) return &*it;
    }
    return nullptr;
}

// True when `bytes` are what the file held at the start of the run, or later as another
// program wrote it.
bool heldOnce(const std::pair<const std::string, TreeEntry>& original, const std::string& bytes,
              const FileVersions& versions) {
    if (original.second.bytes == bytes) return true;
    const auto earlier = versions.find(original.first);
    return earlier != versions.end() && std::find(earlier->second.begin(), earlier->second.end(),
                                                  bytes) != earlier->second.end();
}

}  // namespace

std::vector<std::string> takeNewBackups(const TreeSnapshot& before, TreeSnapshot& after,
                                        const std::set<std::string>& savegameFolders,
                                        const FileVersions& versions) {
    std::vector<std::string> violations;
    std::map<std::string, std::set<std::string>> made;  // savegame -> the new backup folders
    for (auto it = after.begin(); it != after.end();) {
        // Both path and entry refer into the map's node, so the erase at the end of the loop must
        // stay the last step.
        const std::string& path = it->first;
        if (before.count(path) != 0 ||
            (path != kStore && !path.starts_with(std::string(kStore) + "/"))) {
            ++it;
            continue;
        }
        const std::vector<std::string> parts = split(path);
        const TreeEntry& entry = it->second;
        const bool folder = entry.kind == TreeEntry::Kind::folder;
        // VANTOR.BAK / GAME_n / date / time / file
        std::string savegame;
        for (const std::string& name : savegameFolders) {
            // The backup folder must carry the upper-case name, while savegame keeps the spelling
            // of the set, because the lookup in before matches the folder's case exactly.
            if (parts.size() > 1 && upper(name) == parts[1]) savegame = name;
        }
        if (parts.size() > 1 && savegame.empty()) {
            violations.push_back(path + ": backup of a savegame the run never entered");
        } else if (parts.size() <= 4 && !folder) {
            violations.push_back(path + ": not a folder");
        } else if (parts.size() == 4) {
            made[savegame].insert(path);
        } else if (parts.size() == 5) {
            const std::string& name = parts[4];
            const auto* original = inAnyCase(before, savegame, name);
            if (name == "VANTOR.TXT") {
                // The manifest; what it says is the backup store's own business.
            } else if (entry.kind != TreeEntry::Kind::file || original == nullptr ||
                       original->second.kind != TreeEntry::Kind::file) {
                violations.push_back(path + ": backup of a file the savegame did not hold");
            } else if (!heldOnce(*original, entry.bytes, versions)) {
                violations.push_back(path + ": differs from " + savegame + "/" + name +
                                     " at the start of the run");
            }
        } else if (parts.size() > 5) {
            violations.push_back(path + ": too deep in VANTOR.BAK");
        }
        it = after.erase(it);
    }
    for (const auto& [savegame, folders] : made) {
        if (folders.size() > 1) violations.push_back(savegame + ": more than one new backup");
    }
    return violations;
}

}  // namespace vantor::fuzz
