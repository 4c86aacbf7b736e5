// Folders and files that fail under the program: each failure ends the run with the fatal error
// report, and no file is left partly written.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>

#include "app/program.hpp"
#include "app/run_guarded.hpp"
#include "console/keys.hpp"
#include "console/number_text.hpp"
#include "console/scripted_terminal.hpp"
#include "shell/slot_catalog.hpp"
#include "support/game_folder.hpp"
#include "support/interfaces.hpp"
#include "support/screen_text.hpp"

namespace vantor {
namespace {

namespace fs = std::filesystem;
using test::GameFolder;

// Every file and folder below `root` with its contents: the whole tree, so that any change
// anywhere shows.
using Tree = std::map<std::string, std::string>;

Tree treeOf(const fs::path& root) {
    Tree tree;
    // A folder that the test made unreadable is left out, before the run and after it alike.
    for (const auto& entry :
         fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied)) {
        const std::string name = fs::relative(entry.path(), root).generic_string();
        if (entry.is_directory()) {
            tree[name] = "(folder)";
        } else {
            std::ifstream in(entry.path(), std::ios::binary);
            tree[name].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    return tree;
}

struct Outcome {
    std::optional<FatalError> error;
    bool notInGameFolder = false;  // the error was taken for a start outside the game folder
    Screen screen{};
};

// The whole program in the game folder `game` on the scripted keys; a fatal error is reported
// on the screen by the program's one top-level handler.
Outcome runProgramOn(const fs::path& game, ScriptedTerminal& keys) {
    TextConsole console(keys);
    Outcome outcome;
    try {
        const GuardedRun run = runGuarded(console, test::germanUi().texts, [&] {
            SaveFolder folder(game);
            runProgram(console, test::germanUi(), folder);
        });
        outcome.error = run.error;
        outcome.notInGameFolder = run.outcome == GuardedRun::Outcome::notInGameFolder;
    } catch (const ScriptEnded&) {
    }
    outcome.screen = console.screen();
    return outcome;
}

// The row that holds the report of error `code` ("Error 75 at pgm-ctr: 123"), 0 when none does.
int reportRow(const Screen& screen, int code) {
    const std::string start = "Error" + numberText(code) + " at pgm-ctr:";
    for (int row = 1; row <= kRows; ++row) {
        if (test::rowText(screen, row).starts_with(start)) return row;
    }
    return 0;
}

void expectReport(const Outcome& outcome, int code, const std::string& name) {
    ASSERT_TRUE(outcome.error.has_value()) << name << ": the run ended without an error";
    EXPECT_EQ(outcome.error->code, code) << name << ": " << outcome.error->what();
    const int row = reportRow(outcome.screen, code);
    EXPECT_GT(row, 0) << name << ": no report of error " << code;
    if (row > 0) {
        EXPECT_EQ(test::coloursAt(outcome.screen, row, 1), (Colours{7, 0})) << name;
    }
}

// Opens the tree to every user, so that the program can still work in it once it no longer
// runs as root.
void openToAll(const fs::path& root) {
    fs::permissions(root, fs::perms::all, fs::perm_options::add);
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        fs::permissions(entry.path(),
                        entry.is_directory() ? fs::perms::all
                                             : fs::perms::owner_read | fs::perms::owner_write |
                                                   fs::perms::group_read | fs::perms::group_write |
                                                   fs::perms::others_read | fs::perms::others_write,
                        fs::perm_options::add);
    }
}

// File permissions do not bind root. While this lives, a process running as root does its
// file accesses as the unprivileged user 65534; any other process stays as it is.
class AsUnprivilegedUser {
  public:
    AsUnprivilegedUser() {
        if (::geteuid() == 0) switched_ = ::seteuid(65534) == 0;
    }
    ~AsUnprivilegedUser() {
        if (switched_) (void)::seteuid(0);
    }
    AsUnprivilegedUser(const AsUnprivilegedUser&) = delete;
    AsUnprivilegedUser& operator=(const AsUnprivilegedUser&) = delete;

  private:
    bool switched_ = false;
};

// True when a file without write permission really cannot be opened for writing here.
bool permissionsBite(const fs::path& folder) {
    const fs::path probe = folder / "probe";
    std::ofstream(probe) << "x";
    fs::permissions(probe, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    bool bite = false;
    {
        AsUnprivilegedUser unprivileged;
        const int fd = ::open(probe.c_str(), O_WRONLY);
        bite = fd < 0;
        if (fd >= 0) ::close(fd);
    }
    fs::remove(probe);
    return bite;
}

void makeReadOnly(const fs::path& path) {
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

TEST(Faults, EveryRefusedFileOrFolderEndsWithTheReportAndChangesNothing) {
    struct Case {
        const char* name;
        std::function<void(const GameFolder&)> prepare;
        std::function<void(ScriptedTerminal&)> keys;
        int code;
    };
    const auto readOnly = [](const char* file) {
        return [file](const GameFolder& g) { makeReadOnly(g.slotPath(1) / file); };
    };
    const Case cases[] = {
        // A file that opens for reading only refuses the write: 75.
        {"money into a read-only file", readOnly("LIGLOB.DAT"),
         [](ScriptedTerminal& k) { k.enter("1").type("1"); }, FatalError::kAccess},
        {"construction days into a read-only file", readOnly("BASE.DAT"),
         [](ScriptedTerminal& k) { k.enter("1").type("5"); }, FatalError::kAccess},
        {"store saved into a read-only file", readOnly("BASE.DAT"),
         [](ScriptedTerminal& k) { k.enter("1").type("7").enter("1").type("9S"); },
         FatalError::kAccess},
        {"layout saved into a read-only file", readOnly("BASE.DAT"),
         [](ScriptedTerminal& k) { k.enter("1").type("8").enter("1").type("SJ"); },
         FatalError::kAccess},
        {"soldier edit into a read-only file", readOnly("SOLDIER.DAT"),
         [](ScriptedTerminal& k) { k.enter("1").type("26"); }, FatalError::kAccess},
        // A missing file that cannot be created, in a folder that takes no new file.
        {"missing money file in a read-only folder",
         [](const GameFolder& g) {
             fs::remove(g.slotPath(1) / "LIGLOB.DAT");
             fs::permissions(
                 g.slotPath(1),
                 fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                 fs::perm_options::remove);
         },
         [](ScriptedTerminal& k) { k.enter("1").type("1"); }, FatalError::kAccess},
        // The slot scan enters every savegame folder at start-up.
        {"unreadable savegame folder",
         [](const GameFolder& g) { fs::permissions(g.slotPath(2), fs::perms::none); },
         [](ScriptedTerminal& k) { k.enter("1"); }, FatalError::kAccess},
    };
    for (const Case& c : cases) {
        GameFolder game;
        if (!permissionsBite(game.path())) {
            GTEST_SKIP() << "file permissions do not bind this process, not even as user 65534";
        }
        test::writeDemoGame(game);
        openToAll(game.path());
        c.prepare(game);
        const Tree before = treeOf(game.path());
        ScriptedTerminal keys;
        c.keys(keys);
        Outcome outcome;
        {
            AsUnprivilegedUser unprivileged;
            outcome = runProgramOn(game.path(), keys);
        }
        expectReport(outcome, c.code, c.name);
        EXPECT_FALSE(outcome.notInGameFolder) << c.name << ": a folder that is there";
        EXPECT_EQ(treeOf(game.path()), before) << c.name;
    }
}

TEST(Faults, SavegameFolderThatIsAPlainFileEndsTheStartWithTheReport) {
    GameFolder game;
    test::writeDemoGame(game);
    fs::remove_all(game.slotPath(4));
    std::ofstream(game.slotPath(4)) << "not a folder";
    const Tree before = treeOf(game.path());
    ScriptedTerminal keys;
    keys.enter("1");
    const Outcome outcome = runProgramOn(game.path(), keys);
    expectReport(outcome, FatalError::kPathNotFound, "GAME_4 a file");
    EXPECT_TRUE(outcome.notInGameFolder);
    EXPECT_EQ(treeOf(game.path()), before);
}

// A disk that fills up while the money is written: the write stops short, the program reports
// error 61, and the file holds what it held before the write.
TEST(Faults, FullDiskLeavesNoFilePartlyWritten) {
    struct Case {
        const char* name;
        std::optional<std::string> money;  // LIGLOB.DAT before the run; nothing: missing
        rlim_t sizeLimit;                  // the largest file the process may write
    };
    const Case cases[] = {
        // Two of the four bytes fit: the first write stops after them, the second fails.
        {"a one-byte money file", std::string("\x42"), 2},
        // Not one byte fits: the file is created empty and stays so.
        {"a missing money file", std::nullopt, 0},
    };
    for (const Case& c : cases) {
        GameFolder game;
        test::writeDemoGame(game);
        if (c.money) {
            game.write(1, "LIGLOB.DAT", *c.money);
        } else {
            fs::remove(game.slotPath(1) / "LIGLOB.DAT");
        }
        Tree expected = treeOf(game.path());
        expected["GAME_1/LIGLOB.DAT"] = c.money.value_or("");
        ScriptedTerminal keys;
        keys.enter("1").type("1");

        // The size limit stands in for the full disk: a write past it stops short, then fails.
        rlimit saved{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        rlimit limited = saved;
        limited.rlim_cur = c.sizeLimit;
        const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
        const Outcome outcome = runProgramOn(game.path(), keys);
        ::setrlimit(RLIMIT_FSIZE, &saved);
        ::signal(SIGXFSZ, oldHandler);

        expectReport(outcome, FatalError::kDiskFull, c.name);
        EXPECT_EQ(treeOf(game.path()), expected) << c.name;
    }
}

// The same on a real full file system: a small tmpfs, filled up, where the machine lets this
// process mount one.
TEST(Faults, FullTmpfsLeavesTheNewMoneyFileEmpty) {
    const fs::path mountPoint =
        fs::temp_directory_path() / ("vantor-full-disk-" + std::to_string(::getpid()));
    fs::create_directories(mountPoint);
    if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=1m") != 0) {
        fs::remove(mountPoint);
        GTEST_SKIP() << "no tmpfs can be mounted here: " << std::strerror(errno);
    }
    {
        const GameFolder game(mountPoint / "game");
        test::writeDemoGame(game);
        fs::remove(game.slotPath(1) / "LIGLOB.DAT");
        {
            // Fill the file system to its last byte.
            const int fd = ::open((mountPoint / "filler").c_str(), O_WRONLY | O_CREAT, 0644);
            ASSERT_GE(fd, 0);
            const std::string block(4096, 'f');
            while (::write(fd, block.data(), block.size()) > 0) {
            }
            while (::write(fd, block.data(), 1) > 0) {
            }
            ::close(fd);
        }
        Tree expected = treeOf(game.path());
        expected["GAME_1/LIGLOB.DAT"] = "";
        ScriptedTerminal keys;
        keys.enter("1").type("1");
        const Outcome outcome = runProgramOn(game.path(), keys);
        expectReport(outcome, FatalError::kDiskFull, "full tmpfs");
        EXPECT_EQ(treeOf(game.path()), expected);
    }
    ::umount2(mountPoint.c_str(), MNT_DETACH);
    fs::remove(mountPoint);
}

// ---- game files that are links, hard links or special files --------------------------------

// Every entry below `root` without following links or opening special files: a link is its
// target, a FIFO a mark, a file its bytes.
Tree treeWithoutFollowing(const fs::path& root) {
    Tree tree;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
         ++it) {
        const std::string name = fs::relative(it->path(), root).generic_string();
        const fs::file_status status = it->symlink_status();
        if (fs::is_symlink(status)) {
            tree[name] = "(link to " + fs::read_symlink(it->path()).string() + ")";
        } else if (fs::is_directory(status)) {
            tree[name] = "(folder)";
        } else if (fs::is_regular_file(status)) {
            std::ifstream in(it->path(), std::ios::binary);
            tree[name].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        } else {
            tree[name] = "(special file)";
        }
    }
    return tree;
}

// A game folder "game" beside the player's file "precious" that a link may point to.
struct GameBesideAFile {
    fs::path root = fs::temp_directory_path() / ("vantor-links-" + std::to_string(::getpid()));
    GameFolder game{root / "game"};
    fs::path precious = root / "precious";

    GameBesideAFile() {
        test::writeDemoGame(game);
        std::ofstream(precious, std::ios::binary)
            << "export PATH=/usr/bin  # the player's own file";
    }
    ~GameBesideAFile() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
};

struct FileShape {
    const char* name;
    // Puts the shape in place of GAME_1/`file`, which the demo game made.
    std::function<void(GameBesideAFile&, const fs::path& at)> shape;

    void make(GameBesideAFile& g, const std::string& file) const {
        const fs::path at = g.game.slotPath(1) / file;
        // The hard link's other name, outside the game, holds the file's bytes.
        fs::copy_file(at, g.precious, fs::copy_options::overwrite_existing);
        fs::remove(at);
        shape(g, at);
    }
};

const std::vector<FileShape>& hostileShapes() {
    static const std::vector<FileShape> shapes = {
        {"an absolute link out of the game",
         [](GameBesideAFile& g, const fs::path& at) { fs::create_symlink(g.precious, at); }},
        {"a relative link out of the game",
         [](GameBesideAFile&, const fs::path& at) { fs::create_symlink("../../precious", at); }},
        {"a link to another savegame's file",
         [](GameBesideAFile&, const fs::path& at) {
             fs::create_symlink("../GAME_2" / at.filename(), at);
         }},
        {"a hard link",
         [](GameBesideAFile& g, const fs::path& at) { fs::create_hard_link(g.precious, at); }},
        {"a FIFO",
         [](GameBesideAFile&, const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); }},
        {"a folder",
         [](GameBesideAFile&, const fs::path& at) {
             fs::create_directory(at);
             std::ofstream(at / "inside") << "kept";
         }},
    };
    return shapes;
}

TEST(Faults, GameFilesThatAreLinksOrSpecialAreNeverWrittenByAnyFeature) {
    struct Feature {
        const char* file;
        const char* name;
        std::function<void(ScriptedTerminal&)> keys;
    };
    const Feature features[] = {
        {"LIGLOB.DAT", "money", [](ScriptedTerminal& k) { k.enter("1").type("1 "); }},
        {"BASE.DAT", "construction days", [](ScriptedTerminal& k) { k.enter("1").type("5 "); }},
        {"BASE.DAT", "store save",
         [](ScriptedTerminal& k) { k.enter("1").type("7").enter("1").type("9S "); }},
        {"BASE.DAT", "layout save",
         [](ScriptedTerminal& k) { k.enter("1").type("8").enter("1").type("SJ "); }},
        {"BASE.DAT", "layout copy to all",
         [](ScriptedTerminal& k) { k.enter("1").type("8").enter("1").type("BA "); }},
        {"SOLDIER.DAT", "soldier edit", [](ScriptedTerminal& k) { k.enter("1").type("26"); }},
        {"SOLDIER.DAT", "automatic pass",
         [](ScriptedTerminal& k) { k.enter("1").type("2Y").idle(50); }},
    };
    for (const Feature& feature : features) {
        for (const FileShape& shape : hostileShapes()) {
            const std::string name =
                std::string(feature.name) + ", " + feature.file + " " + shape.name;
            SCOPED_TRACE(name);
            GameBesideAFile g;
            shape.make(g, feature.file);
            const Tree before = treeWithoutFollowing(g.root);
            ScriptedTerminal keys;
            feature.keys(keys);
            const Outcome outcome = runProgramOn(g.game.path(), keys);
            expectReport(outcome, FatalError::kAccess, name);
            if (outcome.error) {
                EXPECT_TRUE(outcome.error->stderrLine.starts_with(std::string("GAME_1/") +
                                                                  feature.file + " "))
                    << outcome.error->stderrLine;
            }
            // The player's file, the other savegames and every other entry are as they were,
            // and nothing appeared anywhere.
            EXPECT_EQ(treeWithoutFollowing(g.root), before);
        }
    }
}

TEST(Faults, ASaveinfoThatIsALinkOrSpecialShowsTheSlotEmptyAndIsNeverWritten) {
    for (const FileShape& shape : hostileShapes()) {
        SCOPED_TRACE(shape.name);
        GameBesideAFile g;
        shape.make(g, "SAVEINFO.DAT");
        const Tree before = treeWithoutFollowing(g.root);
        SlotCatalog catalog;
        {
            SaveFolder folder(g.game.path());
            catalog = scanSlots(folder);
        }
        // A hard-linked title is only read, so it still names the savegame.
        const bool hardLink = std::string_view(shape.name) == "a hard link";
        if (hardLink) {
            EXPECT_FALSE(isEmptySlot(catalog[1]));
        } else {
            EXPECT_EQ(catalog[1], kEmptyMark);
        }
        EXPECT_FALSE(isEmptySlot(catalog[2]));
        EXPECT_EQ(treeWithoutFollowing(g.root), before);
    }
}

TEST(Faults, AFileThatChangesItsSizeUnderAnEditorEndsTheRunWithTheReport) {
    struct Case {
        const char* name;
        const char* file;
        std::uintmax_t newSize;
        std::function<void(ScriptedTerminal&, std::function<void()>)> keys;
    };
    const Case cases[] = {
        {"BASE.DAT cut short before a store save", "BASE.DAT", 500,
         [](ScriptedTerminal& k, std::function<void()> other) {
             k.enter("1").type("7").enter("1").then(other).type("9S");
         }},
        {"BASE.DAT grown before a layout copy", "BASE.DAT", 5000,
         [](ScriptedTerminal& k, std::function<void()> other) {
             k.enter("1").type("8").enter("1").then(other).type("BA");
         }},
        {"SOLDIER.DAT cut short before paging", "SOLDIER.DAT", 100,
         [](ScriptedTerminal& k, std::function<void()> other) {
             k.enter("1").type("2").then(other).pressExtended(keys::kRight, 3);
         }},
        {"SOLDIER.DAT cut short during the automatic pass", "SOLDIER.DAT", 75,
         [](ScriptedTerminal& k, std::function<void()> other) {
             k.enter("1").type("2Y").idle(1).then(other).idle(50);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameFolder game;
        test::writeDemoGame(game);
        const fs::path path = game.slotPath(1) / c.file;
        ScriptedTerminal keys;
        c.keys(keys, [&] { fs::resize_file(path, c.newSize); });
        const Outcome outcome = runProgramOn(game.path(), keys);
        expectReport(outcome, FatalError::kSizeChanged, c.name);
        if (outcome.error) {
            EXPECT_TRUE(outcome.error->stderrLine.starts_with(std::string("GAME_1/") + c.file))
                << outcome.error->stderrLine;
        }
        EXPECT_EQ(fs::file_size(path), c.newSize);
    }
}

}  // namespace
}  // namespace vantor
