// The demo-folder tool as a program: what it makes, what it replaces and what it refuses.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "support/game_folder.hpp"

namespace vantor {
namespace {

namespace fs = std::filesystem;

struct ToolRun {
    int status = -1;
    std::string errors;
};

// Runs the tool with `folder` as its argument; its exit status and what it wrote to stderr.
ToolRun runTool(const fs::path& folder, const fs::path& errorLog) {
    // Single quotes keep a path with spaces one shell word, so neither path may contain a single
    // quote itself.
    std::string command = "'";
    command.append(VANTOR_DEMO_FOLDER_BINARY).append("' '").append(folder.string());
    // The shell truncates the log at each run, so the text read back belongs to this run alone.
    command.append("' >/dev/null 2>'").append(errorLog.string()).append("'");
    const int status = std::system(command.c_str());
    std::ifstream log(errorLog);
    std::stringstream text;
    text << log.rdbuf();
    // std::system returns a wait status, not the exit code, so the code is unpacked here; -1,
    // which no exit code equals, stands for a shell that did not exit normally.
    return ToolRun{WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

// A file that cannot be opened reads as an empty string, not as an error.
std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class DemoFolderTool : public ::testing::Test {
  protected:
    // Declared first because members are initialised in order and both paths below are built from
    // it.
    test::GameFolder scratch;  // a fresh temporary folder to work in
    fs::path target = scratch.path() / "demo";
    fs::path errorLog = scratch.path() / "errors.txt";

    // Every path under the scratch folder but the error log, one a line.
    std::string listing() const {
        std::string paths;
        for (const auto& entry : fs::recursive_directory_iterator(scratch.path())) {
            // The first refused run creates the log after the "before" listing was taken, so
            // counting it would show a change the tool did not make.
            if (entry.path() != errorLog) paths += entry.path().string() + "\n";
        }
        return paths;
    }
};

TEST_F(DemoFolderTool, MakesTheDemoGameAndReplacesItOnTheNextRun) {
    ASSERT_EQ(runTool(target, errorLog).status, 0);
    const std::string savegame = contents(target / "GAME_1" / "SOLDIER.DAT");
    // Without this, a savegame missing after both runs would compare equal below, as empty to
    // empty.
    EXPECT_FALSE(savegame.empty());
    for (int slot = 1; slot <= 10; ++slot) {
        EXPECT_TRUE(fs::is_directory(target / ("GAME_" + std::to_string(slot)))) << slot;
    }
    // Left-overs of a session in the demo go; the demo game is fresh again.
    std::ofstream(target / "GAME_1" / "SOLDIER.DAT", std::ios::binary) << "edited";
    std::ofstream(target / "leftover.txt") << "x";
    const ToolRun again = runTool(target, errorLog);
    EXPECT_EQ(again.status, 0) << again.errors;
    EXPECT_EQ(contents(target / "GAME_1" / "SOLDIER.DAT"), savegame);
    EXPECT_FALSE(fs::exists(target / "leftover.txt"));
}

TEST_F(DemoFolderTool, RefusesWhatItDidNotMakeAndLeavesItAsItIs) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
    };
    const Case cases[] = {
        {"a game folder",
         [](const fs::path& at) {
             test::writeDemoGame(test::GameFolder(at));
             std::ofstream(at / "GAME_1" / "MINE.DAT") << "my game";
         }},
        {"an empty folder", [](const fs::path& at) { fs::create_directory(at); }},
        {"a plain file", [](const fs::path& at) { std::ofstream(at) << "my notes"; }},
        {"a marker that is a folder",
         [](const fs::path& at) {
             fs::create_directories(at / ".vantor-demo-folder");
             std::ofstream(at / "MINE.DAT") << "my game";
         }},
        {"a link to a demo folder",
         [this](const fs::path& at) {
             const fs::path real = scratch.path() / "real-demo";
             // A failed ASSERT returns from this lambda alone; the loop below still goes on to run
             // the tool.
             ASSERT_EQ(runTool(real, errorLog).status, 0);
             std::ofstream(real / "MINE.DAT") << "my game";
             // The folder behind the link has a valid marker, so the refusal must come from the
             // link itself, which symlink_status does not follow.
             fs::create_directory_symlink(real, at);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(target);
        // Removing the target deletes just the link, so the folder it pointed to needs its own
        // removal.
        fs::remove_all(scratch.path() / "real-demo");
        c.make(target);
        const std::string before = listing();
        const ToolRun run = runTool(target, errorLog);
        EXPECT_EQ(run.status, 1);
        // Status 1 also reports a caught exception, so the message is what proves a refusal.
        EXPECT_NE(run.errors.find("exists and was not made by vantor-demo-folder; it is left as"),
                  std::string::npos)
            << run.errors;
        EXPECT_EQ(listing(), before);
        // The listing compares names, not contents, so an overwritten file needs this check; the
        // first case is the one that creates it.
        if (fs::exists(target / "GAME_1" / "MINE.DAT")) {
            EXPECT_EQ(contents(target / "GAME_1" / "MINE.DAT"), "my game");
        }
    }
}

}  // namespace
}  // namespace vantor
