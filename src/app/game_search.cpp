#include "app/game_search.hpp"

#include <algorithm>
#include <optional>

#include "codepage/shown_text.hpp"
#include "savefolder/file_system.hpp"
#include "savefolder/save_folder.hpp"
#include "savefolder/save_listing.hpp"
#include "savefolder/unique_fd.hpp"

#ifdef _WIN32
#include "winapi/windows.hpp"
#else
#include <cstdlib>
#endif

namespace vantor {

namespace {

// Steam's folder of the DOS game in a library, as the engine's README names it for copying the
// game's files: "Steam\SteamApps\common\X-COM Terror from the Deep\TFD" (OpenXcom's README.md,
// "Installation").
constexpr std::string_view kSteamGame[] = {"steamapps", "common", "X-COM Terror from the Deep",
                                           "TFD"};

std::string joined(std::string folder, std::string_view name, char separator) {
    if (!folder.empty() && folder.back() != separator) folder += separator;
    return folder + std::string(name);
}

std::string readText(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    if (slash == std::string::npos) return {};
    const UniqueFd folder(files::openFolderAt(files::pathOf(path.substr(0, slash))));
    if (!folder) return {};
    const UniqueFd fd(files::openFile(folder.get(), path.substr(slash + 1), files::Access::read));
    if (!fd) return {};
    std::string text;
    char buffer[4096];
    for (std::int64_t at = 0; text.size() < (1u << 20);) {
        const std::int64_t got = files::readAt(fd.get(), buffer, sizeof buffer, at);
        if (got <= 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
        at += got;
    }
    return text;
}

bool holdsSavegameFolder(const std::string& path, const std::vector<std::string>& names) {
    const UniqueFd folder(files::openFolderAt(files::pathOf(path)));
    if (!folder) return false;
    for (const std::string& savegame : names) {
        files::FileInfo info;
        const std::optional<std::string> name = findInAnyCase(folder.get(), savegame);
        if (name && !name->empty() && files::entryInfo(folder.get(), *name, info) &&
            info.kind == files::Kind::folder) {
            return true;
        }
    }
    return false;
}

bool holdsEngineSaves(const std::string& path) {
    try {
        const SaveFolder saves(files::pathOf(path));
        return holdsEngineSaveFile(saves);
    } catch (const std::exception&) {
        return false;
    }
}

#ifdef _WIN32
std::string utf8Of(std::wstring_view wide) {
    if (wide.empty()) return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size,
                        nullptr, nullptr);
    return text;
}

// A text value of the registry, in UTF-8; empty when it is not there.
std::string registryText(HKEY root, const wchar_t* key, const wchar_t* value, DWORD view) {
    wchar_t text[2048] = {};
    DWORD size = sizeof text - sizeof(wchar_t);
    if (RegGetValueW(root, key, value, RRF_RT_REG_SZ | view, nullptr, text, &size) !=
        ERROR_SUCCESS) {
        return {};
    }
    return utf8Of(text);
}

// The "path" of every game under GOG's key, in the 32-bit view its installers write.
std::vector<std::string> gogGamePaths() {
    std::vector<std::string> paths;
    HKEY games = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\GOG.com\\Games", 0,
                      KEY_READ | KEY_WOW64_32KEY, &games) != ERROR_SUCCESS) {
        return paths;
    }
    wchar_t name[256];
    for (DWORD i = 0;; ++i) {
        DWORD length = 256;
        if (RegEnumKeyExW(games, i, name, &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS) {
            break;
        }
        wchar_t path[2048] = {};
        DWORD size = sizeof path - sizeof(wchar_t);
        if (RegGetValueW(games, name, L"path", RRF_RT_REG_SZ, nullptr, path, &size) ==
            ERROR_SUCCESS) {
            paths.push_back(utf8Of(path));
        }
    }
    RegCloseKey(games);
    return paths;
}
#endif

}  // namespace

SearchPlaces searchPlacesHere() {
#ifdef _WIN32
    SearchPlaces places;
    std::wstring module(MAX_PATH, L'\0');
    const DWORD length =
        GetModuleFileNameW(nullptr, module.data(), static_cast<DWORD>(module.size()));
    if (length > 0 && length < module.size()) {
        module.resize(length);
        places.programFolder = utf8Of(module.substr(0, module.find_last_of(L"\\/")));
    }
    places.workingFolder = files::workingFolder().value_or("");
    for (const std::string& steam :
         {registryText(HKEY_CURRENT_USER, L"Software\\Valve\\Steam", L"SteamPath", 0),
          registryText(HKEY_LOCAL_MACHINE, L"Software\\Valve\\Steam", L"InstallPath",
                       RRF_SUBKEY_WOW6432KEY)}) {
        if (steam.empty()) continue;
        places.steamLibraries.push_back(steam);
        for (const std::string& library :
             steamLibraryPaths(readText(steam + "\\steamapps\\libraryfolders.vdf"))) {
            places.steamLibraries.push_back(library);
        }
    }
    places.gogGames = gogGamePaths();
    return places;
#else
    const char* home = std::getenv("HOME");
    return linuxSearchPlaces(home == nullptr ? std::string() : std::string(home),
                             files::workingFolder().value_or(""));
#endif
}

std::vector<std::string> searchCandidates(const SearchPlaces& places, std::string_view gameId,
                                          char separator) {
    std::vector<std::string> candidates;
    const auto add = [&](const std::string& folder) {
        if (!folder.empty() &&
            std::find(candidates.begin(), candidates.end(), folder) == candidates.end()) {
            candidates.push_back(folder);
        }
    };
    add(places.programFolder);
    add(places.workingFolder);
    for (const std::string& library : places.steamLibraries) {
        std::string folder = library;
        for (std::string_view name : kSteamGame) folder = joined(folder, name, separator);
        add(folder);
    }
    for (const std::string& folder : places.gogGames) add(folder);
    for (const std::string& folder : places.dosboxFolders) add(folder);
    for (const std::string& folder : places.engineFolders) {
        add(joined(folder, gameId, separator));
    }
    return candidates;
}

std::vector<std::string> steamLibraryPaths(std::string_view vdf) {
    std::vector<std::string> paths;
    constexpr std::string_view kKey = "\"path\"";
    for (std::size_t at = vdf.find(kKey); at != std::string_view::npos;
         at = vdf.find(kKey, at + kKey.size())) {
        const std::size_t open = vdf.find('"', at + kKey.size());
        if (open == std::string_view::npos) break;
        std::string path;
        std::size_t i = open + 1;
        for (; i < vdf.size() && vdf[i] != '"' && vdf[i] != '\n'; ++i) {
            if (vdf[i] == '\\' && i + 1 < vdf.size() && vdf[i + 1] == '\\') ++i;
            path += vdf[i];
        }
        if (i < vdf.size() && vdf[i] == '"' && !path.empty()) paths.push_back(path);
    }
    return paths;
}

SearchPlaces linuxSearchPlaces(const std::string& home, const std::string& workingFolder) {
    SearchPlaces places;
    places.workingFolder = workingFolder;
    if (home.empty()) return places;
    for (const char* client : {"/.steam/steam", "/.local/share/Steam"}) {
        const std::string folder = home + client;
        places.steamLibraries.push_back(folder);
        for (const std::string& library :
             steamLibraryPaths(readText(folder + "/steamapps/libraryfolders.vdf"))) {
            places.steamLibraries.push_back(library);
        }
    }
    for (const char* dosbox : {"/dosbox/tftd", "/dosbox/TFTD", "/.dosbox/tftd"}) {
        places.dosboxFolders.push_back(home + dosbox);
    }
    return places;
}

std::vector<std::string> foundGameFolders(const std::vector<std::string>& candidates,
                                          const std::vector<std::string>& savegameFolders,
                                          std::size_t most) {
    std::vector<std::string> found;
    for (const std::string& folder : candidates) {
        if (found.size() >= most) break;
        if (holdsSavegameFolder(folder, savegameFolders) || holdsEngineSaves(folder)) {
            found.push_back(folder);
        }
    }
    return found;
}

std::string foundFoldersHint(const Texts::CommandLine& words, const std::vector<std::string>& found,
                             bool windows) {
    if (found.empty()) return windows ? std::string(words.dragFolder.text) : std::string();
    std::string hint(words.gameFound.text);
    for (const std::string& folder : found) {
        hint +=
            windows ? "  vantor \"" + folder + "\"\n" : "  vantor " + shellQuoted(folder) + "\n";
    }
    return hint;
}

bool openFoundFolder(Language language, char32_t key) {
    const char32_t yes = language == Language::german ? U'j' : U'y';
    return key == yes || key == yes - U'a' + U'A';
}

}  // namespace vantor
