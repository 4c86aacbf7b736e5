#pragma once
// The command-line side of the backups: list them, restore one, and print a savegame or what
// changed since a backup, as text or JSON. Each command runs without the terminal and ends with
// an exit status: 0 done, 1 refused or failed (the reason on the error stream), 2 a usage error.

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantor {

struct ToolRequest {
    enum class Command { interactive, backups, restore, changes, show };
    Command command = Command::interactive;
    int slot = 0;      // 1..10 for restore, changes and show
    std::string time;  // the backup's time as typed; empty: the newest
    bool json = false;
    bool noBackup = false;  // the interactive program makes no backups
};

struct ParsedArguments {
    std::optional<ToolRequest> request;  // nothing when the arguments are not understood
    std::string error;                   // then why, one line
};

// Understands --backups, --restore N [TIME], --changes N [TIME], --show N, --json (with
// --backups, --changes and --show) and --no-backup (alone: the interactive program). TIME may
// be given as one word or two ("2026-12-24 10:30:15" or 2026-12-24 10:30:15).
ParsedArguments parseToolArguments(const std::vector<std::string_view>& arguments);

// Runs a command other than `interactive` on the game folder `gameFolder`; `now` stamps the
// backup that a restore makes first. What it prints goes to `out`, a refusal to `err`.
int runBackupTool(const ToolRequest& request, const std::filesystem::path& gameFolder,
                  std::string& out, std::string& err, std::time_t now);

// The lines of --help that describe these options.
extern const char* const kBackupHelp;

}  // namespace vantor
