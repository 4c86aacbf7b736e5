#include "fuzz/fuzz_run.hpp"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>

#include "app/program.hpp"
#include "console/scripted_terminal.hpp"
#include "console/text_console.hpp"
#include "fuzz/backup_check.hpp"
#include "fuzz/write_ranges.hpp"
#include "savefolder/backup_guard.hpp"
#include "savefolder/fatal_report.hpp"
#include "savefolder/save_folder.hpp"
#include "support/game_folder.hpp"

namespace vantor::fuzz {

namespace fs = std::filesystem;

namespace {

// A fresh folder, in memory where the machine has one (the program makes every write durable,
// which on a disk costs far more than the run itself), removed with all it holds at the end.
class ScratchFolder {
  public:
    ScratchFolder() {
        const fs::path shm = "/dev/shm";
        std::error_code error;
        const fs::path base = fs::is_directory(shm, error) && ::access(shm.c_str(), W_OK) == 0
                                  ? shm
                                  : fs::temp_directory_path();
        std::string pattern = (base / "vantor-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// The scripted keyboard, which also notes the savegame folder the program is in each time it
// asks for a key: a file can only be changed in a folder the program entered, and it enters
// one only after a key. Once the keys have run out, a loop that polls on (the soldier editor's
// automatic pass) gets kEmptyPolls more polls, more than the longest pass over the largest
// file needs, and then ends like the script.
class FuzzTerminal : public Terminal {
  public:
    FuzzTerminal(ScriptedTerminal& script, const SaveFolder& folder, std::set<std::string>& entered)
        : script_(script), folder_(folder), entered_(entered) {}

    void present(const Screen& screen) override { script_.present(screen); }
    std::string waitKey() override {
        note();
        return script_.waitKey();
    }
    std::string pollKey() override {
        note();
        if (script_.scriptDone() && ++emptyPolls_ > kEmptyPolls) throw ScriptEnded{};
        return script_.pollKey();
    }
    void beep() override { script_.beep(); }

    void note() {
        if (!folder_.folderName().empty()) entered_.insert(folder_.folderName());
    }

  private:
    static constexpr int kEmptyPolls = 5000;
    ScriptedTerminal& script_;
    const SaveFolder& folder_;
    std::set<std::string>& entered_;
    int emptyPolls_ = 0;
};

// The demo game's file of `name` for the shaped savegame; savegames without files take slot
// 1's, so every shaped savegame has a title and can be chosen.
std::string demoFile(const test::GameFolder& game, int slot, const char* name) {
    const int from = game.exists(slot, kFileNames[0]) ? slot : 1;
    return game.read(from, name);
}

std::string shaped(std::string bytes, const FileShape& shape) {
    switch (shape.kind) {
        case FileShape::Kind::asBuilt:
        case FileShape::Kind::missing:
            break;
        case FileShape::Kind::cut:
            bytes.resize(shape.amount % (bytes.size() + 1));
            break;
        case FileShape::Kind::extended: {
            const std::size_t length = bytes.size();
            const std::size_t extra = shape.amount % 4096 + 1;
            for (std::size_t i = 0; i < extra; ++i)
                bytes.push_back(length ? bytes[i % length] : '\0');
            break;
        }
    }
    return bytes;
}

void shapeSavegame(const test::GameFolder& game, const FuzzCase& c) {
    std::array<std::string, 4> files;
    for (std::size_t f = 0; f < files.size(); ++f) {
        files[f] = shaped(demoFile(game, c.slot, kFileNames[f]), c.files[f]);
    }
    for (const Patch& p : c.patches) {
        std::string& bytes = files[static_cast<std::size_t>(p.file)];
        if (!bytes.empty()) bytes[p.offset % bytes.size()] = static_cast<char>(p.value);
    }
    for (std::size_t f = 0; f < files.size(); ++f) {
        fs::remove(game.slotPath(c.slot) / kFileNames[f]);
        if (c.files[f].kind == FileShape::Kind::missing) continue;
        std::string name = kFileNames[f];
        if (c.files[f].lowerCaseName) {
            for (char& ch : name)
                ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        }
        game.write(c.slot, name, files[f]);
    }
}

}  // namespace

RunResult runFuzzCase(const FuzzCase& c) {
    ScratchFolder scratch;
    const test::GameFolder game(scratch.path());
    test::writeDemoGame(game);
    shapeSavegame(game, c);
    const TreeSnapshot before = snapshotTree(game.path());

    RunResult result;
    {
        ScriptedTerminal script;
        for (const std::string& key : c.keys) {
            if (key.empty()) {
                script.idle();
            } else {
                script.press(key);
            }
        }
        BackupGuard guard([] { return std::time_t{1798106400}; });
        SaveFolder folder(game.path());
        folder.setWriteGuard(&guard);
        FuzzTerminal terminal(script, folder, result.entered);
        TextConsole console(terminal);
        try {
            runProgram(console, folder);
            result.end = RunResult::End::quit;
        } catch (const ScriptEnded&) {
            result.end = RunResult::End::keysRanOut;
        } catch (const FatalError& error) {
            showFatalReport(console, error);
            result.end = RunResult::End::fatalError;
            result.fatalCode = error.code;
            result.fatalWhere = error.where;
        }
        terminal.note();
    }
    TreeSnapshot after = snapshotTree(game.path());
    const TreeSnapshot whole = after;
    result.violations = takeNewBackups(before, after, result.entered);
    for (std::string& line : writeViolations(before, after, result.entered)) {
        result.violations.push_back(std::move(line));
    }
    for (const auto& [path, entry] : whole) {
        // VANTOR.BAK/GAME_n/<date>/<time>: a backup made.
        if (after.count(path) == 0 && std::count(path.begin(), path.end(), '/') == 3) {
            result.backedUp.insert(path.substr(11, path.find('/', 11) - 11));
        }
    }
    for (const auto& [path, entry] : after) {
        const auto old = before.find(path);
        if (old == before.end() || old->second != entry) result.changed.push_back(path);
    }
    return result;
}

}  // namespace vantor::fuzz
