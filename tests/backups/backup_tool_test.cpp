#include "backups/backup_tool.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "savefolder/backup_store.hpp"
#include "support/game_folder.hpp"

namespace vantor {
namespace {

namespace fs = std::filesystem;
using Command = ToolRequest::Command;
using test::GameFolder;

constexpr std::time_t kNoon = 1798106400;

TEST(ToolArguments, AreUnderstoodOrRefusedWithAReason) {
    struct Case {
        std::vector<std::string_view> arguments;
        std::optional<ToolRequest> expected;  // nothing: refused
    };
    const auto request = [](Command command, int slot = 0, std::string time = "", bool json = false,
                            bool noBackup = false) {
        return ToolRequest{command, slot, std::move(time), json, noBackup};
    };
    const std::vector<Case> cases = {
        {{}, request(Command::interactive)},
        {{"--no-backup"}, request(Command::interactive, 0, "", false, true)},
        {{"--backups"}, request(Command::backups)},
        {{"--json", "--backups"}, request(Command::backups, 0, "", true)},
        {{"--restore", "3"}, request(Command::restore, 3)},
        {{"--restore", "3", "2026-12-24", "10:30:15"},
         request(Command::restore, 3, "2026-12-24 10:30:15")},
        {{"--changes", "10", "20261224/103015", "--json"},
         request(Command::changes, 10, "20261224/103015", true)},
        {{"--show", "1", "--json"}, request(Command::show, 1, "", true)},
        {{"--show"}, std::nullopt},
        {{"--show", "0"}, std::nullopt},
        {{"--show", "11"}, std::nullopt},
        {{"--show", "x"}, std::nullopt},
        {{"--show", "-1"}, std::nullopt},
        {{"--show", "1", "2"}, std::nullopt},
        {{"--restore", "1", "--json"}, std::nullopt},
        {{"--restore", "1", "a", "b", "c"}, std::nullopt},
        {{"--json"}, std::nullopt},
        {{"--backups", "--show", "1"}, std::nullopt},
        {{"--backups", "3"}, std::nullopt},
        {{"--no-backup", "--show", "1"}, std::nullopt},
        {{"--frob"}, std::nullopt},
        {{"3"}, std::nullopt},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (std::string_view a : c.arguments) shown += std::string(a) + " ";
        const ParsedArguments parsed = parseToolArguments(c.arguments);
        ASSERT_EQ(parsed.request.has_value(), c.expected.has_value()) << shown << parsed.error;
        if (!c.expected) {
            EXPECT_FALSE(parsed.error.empty()) << shown;
            continue;
        }
        EXPECT_EQ(parsed.request->command, c.expected->command) << shown;
        EXPECT_EQ(parsed.request->slot, c.expected->slot) << shown;
        EXPECT_EQ(parsed.request->time, c.expected->time) << shown;
        EXPECT_EQ(parsed.request->json, c.expected->json) << shown;
        EXPECT_EQ(parsed.request->noBackup, c.expected->noBackup) << shown;
    }
}

struct ToolRun {
    int status = -1;
    std::string out, err;
};

ToolRun run(const fs::path& game, std::vector<std::string_view> arguments,
            std::time_t now = kNoon) {
    const ParsedArguments parsed = parseToolArguments(arguments);
    EXPECT_TRUE(parsed.request) << parsed.error;
    ToolRun result;
    result.status = runBackupTool(*parsed.request, game, result.out, result.err, now);
    return result;
}

void writeSavegame(const GameFolder& game, int slot, std::uint32_t money) {
    game.write(slot, "SAVEINFO.DAT", test::saveInfoBytes("Spiel"));
    game.write(slot, "LIGLOB.DAT", test::moneyBytes(money));
}

TEST(BackupTool, RefusalsEndWithStatusOneAndAReason) {
    GameFolder game;
    writeSavegame(game, 1, 1000);
    fs::remove_all(game.slotPath(7));
    struct Case {
        fs::path folder;
        std::vector<std::string_view> arguments;
        const char* says;
    };
    const std::vector<Case> cases = {
        {game.path(), {"--changes", "1"}, "Keine Sicherung von GAME_1"},
        {game.path(), {"--restore", "1"}, "Keine Sicherung von GAME_1"},
        {game.path(), {"--show", "7"}, "GAME_7 nicht gefunden"},
        {game.path(), {"--restore", "7"}, "GAME_7 nicht gefunden"},
        {game.path() / "nowhere", {"--backups"}, "nowhere"},
    };
    for (const Case& c : cases) {
        const ToolRun r = run(c.folder, c.arguments);
        EXPECT_EQ(r.status, 1) << c.arguments[0] << " " << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(r.err.rfind("vantor: ", 0), 0u) << r.err;
        EXPECT_EQ(r.out, "");
    }
    EXPECT_FALSE(fs::exists(game.path() / "VANTOR.BAK"));
}

TEST(BackupTool, ListsChangesRestoresAndListsAgain) {
    GameFolder game;
    writeSavegame(game, 2, 1000);
    const ToolRun none = run(game.path(), {"--backups"});
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.out, "Keine Sicherungen in VANTOR.BAK\n");
    {
        const UniqueFd root = openGameFolder(game.path());
        std::string name;
        const UniqueFd savegame = openSavegameFolder(root.get(), 2, name);
        (void)BackupStore(root.get()).makeBackup("GAME_2", readGameFiles(savegame.get()), kNoon);
    }
    const std::string stamp = run(game.path(), {"--backups", "--json"}).out;
    const auto at = stamp.find("\"time\":\"") + 8;
    const std::string time = stamp.substr(at, 19);

    EXPECT_EQ(run(game.path(), {"--changes", "2"}).out, "");
    game.write(2, "LIGLOB.DAT", test::moneyBytes(500000000));
    const ToolRun changes = run(game.path(), {"--changes", "2", time});
    EXPECT_EQ(changes.status, 0);
    EXPECT_EQ(changes.out, "Geld: 1.000 -> 500.000.000\n");
    const ToolRun json = run(game.path(), {"--changes", "2", "--json"});
    EXPECT_NE(json.out.find(R"("old":"1.000","new":"500.000.000")"), std::string::npos) << json.out;
    EXPECT_EQ(run(game.path(), {"--changes", "2", "1999"}).status, 1);

    const ToolRun listed = run(game.path(), {"--backups"});
    EXPECT_EQ(listed.out, "GAME_2:\n  " + time + "  anders als jetzt: LIGLOB.DAT\n");

    const ToolRun restored = run(game.path(), {"--restore", "2"}, kNoon + 60);
    EXPECT_EQ(restored.status, 0) << restored.err;
    EXPECT_EQ(game.read(2, "LIGLOB.DAT"), test::moneyBytes(1000));
    const ToolRun after = run(game.path(), {"--backups"});
    EXPECT_NE(after.out.find(time + "  gleich wie jetzt\n"), std::string::npos) << after.out;
    EXPECT_NE(after.out.find("anders als jetzt: LIGLOB.DAT\n"), std::string::npos) << after.out;
    EXPECT_EQ(run(game.path(), {"--show", "2"}).status, 0);
}

}  // namespace
}  // namespace vantor
