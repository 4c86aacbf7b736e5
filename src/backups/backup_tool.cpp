#include "backups/backup_tool.hpp"

#include <algorithm>

#include "backups/report_texts.hpp"
#include "backups/savegame_report.hpp"
#include "console/cp437.hpp"
#include "records/base_record.hpp"
#include "records/soldier_record.hpp"
#include "savefolder/backup_store.hpp"

namespace vantor {

namespace {

// The most of each game file a tool reads: BASE.DAT and SOLDIER.DAT as the game writes them,
// and far more than the game writes of the two small files. A larger file has been altered.
constexpr std::int64_t kSmallFileLimit = 65536;
constexpr SizeLimits kToolLimits = {kSmallFileLimit, kSmallFileLimit,
                                    kBaseRecordCount* kBaseRecordSize,
                                    kSoldierRecordCount* kSoldierRecordSize};

// Bytes from a backup folder or the command line as the program shows a savegame's names:
// every byte as its code page 437 glyph, so no control byte reaches the terminal and the text
// is valid UTF-8.
std::string shown(std::string_view bytes) {
    return cp437::toUtf8(bytes);
}

// A refusal worded here already (an ambiguous time).
struct ToolRefusal {
    std::string line;
};

std::optional<int> slotNumber(std::string_view text) {
    if (text.empty() || text.size() > 2) return std::nullopt;
    int slot = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        slot = slot * 10 + (c - '0');
    }
    if (slot < 1 || slot > 10) return std::nullopt;
    return slot;
}

ParsedArguments failure(std::string why) {
    return {std::nullopt, std::move(why)};
}

std::string slotName(int slot) {
    return "GAME_" + std::to_string(slot);
}

// The names of the files in which two states of a savegame differ.
std::vector<std::string> differingFiles(const GameFiles& a, const GameFiles& b) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].present != b[i].present || a[i].bytes != b[i].bytes) {
            names.emplace_back(kGameFileNames[i]);
        }
    }
    return names;
}

int listAll(int game, bool json, std::string& out, const ReportTexts& t) {
    BackupStore store(game);
    std::string text, data;
    for (int slot = 1; slot <= 10; ++slot) {
        const std::vector<BackupEntry> backups = store.listBackups(slotName(slot));
        if (backups.empty()) continue;
        std::optional<GameFiles> now;
        try {
            std::string name;
            const UniqueFd savegame = openSavegameFolder(game, slot, name);
            now = readGameFiles(savegame.get(), kToolLimits);
        } catch (const BackupRefused&) {
            // No savegame to compare with: every file counts as different.
        }
        text += slotName(slot) + ":\n";
        data += std::string(data.empty() ? "" : ",") +
                "{\"savegame\":" + jsonString(slotName(slot)) + ",\"backups\":[";
        for (std::size_t i = 0; i < backups.size(); ++i) {
            const BackupEntry& backup = backups[i];
            std::vector<std::string> differs;
            bool complete = backup.complete;
            if (complete) {
                try {
                    const GameFiles then = store.readBackup(slotName(slot), backup, kToolLimits);
                    differs = now ? differingFiles(then, *now)
                                  : std::vector<std::string>(kGameFileNames.begin(),
                                                             kGameFileNames.end());
                } catch (const BackupRefused&) {
                    complete = false;
                }
            }
            std::string line = "  " + shown(backup.time) + "  ";
            if (!backup.vantors) line += "(" + std::string(t.playersCopy) + ") ";
            if (!complete) {
                line += std::string(t.incomplete);
            } else if (differs.empty()) {
                line += std::string(t.unchanged);
            } else {
                line += std::string(t.differs);
                for (const std::string& name : differs) line += " " + name;
            }
            text += fitted(line, 4) + "\n";
            data += std::string(i ? "," : "") + "{\"time\":" + jsonString(shown(backup.time)) +
                    ",\"folder\":" + jsonString(backup.folder) +
                    ",\"sequence\":" + std::to_string(backup.sequence) +
                    ",\"vantors\":" + (backup.vantors ? "true" : "false") +
                    ",\"complete\":" + (complete ? "true" : "false") + ",\"differs\":[";
            for (std::size_t d = 0; d < differs.size(); ++d) {
                data += (d ? "," : "") + jsonString(differs[d]);
            }
            data += "]}";
        }
        data += "]}";
    }
    if (json) {
        out += "{\"savegames\":[" + data + "]}\n";
    } else {
        out += text.empty() ? std::string(t.noBackups) + "\n" : text;
    }
    return 0;
}

// The backup of `slot` that `time` names, or a refusal naming what is missing, or every
// backup it matches when it matches more than one.
BackupEntry chosenBackup(const BackupStore& store, int slot, const std::string& time,
                         const ReportTexts& t) {
    const std::vector<BackupEntry> backups = store.listBackups(slotName(slot));
    if (backups.empty()) throw BackupRefused(BackupRefused::Why::noBackupOf, slotName(slot));
    const std::vector<BackupEntry> found = matchingBackups(backups, time);
    if (found.empty()) throw BackupRefused(BackupRefused::Why::noSuchBackup, slotName(slot), time);
    if (found.size() > 1) {
        std::string line = slotName(slot) + " " + shown(time) + " " + std::string(t.ambiguous);
        for (const BackupEntry& backup : found) line += "\n  " + shown(backup.time);
        throw ToolRefusal{line};
    }
    return found.front();
}

std::string changesJson(const std::string& slot, const BackupEntry& backup,
                        const std::vector<Change>& changes) {
    std::string out = "{\"savegame\":" + jsonString(slot) +
                      ",\"backup\":{\"folder\":" + jsonString(backup.folder) +
                      ",\"sequence\":" + std::to_string(backup.sequence) +
                      ",\"time\":" + jsonString(shown(backup.time)) + "},\"changes\":[";
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const Change& c = changes[i];
        out += (i ? ",{" : "{") + c.json + ",\"label\":" + jsonString(c.line()) + "}";
    }
    return out + "]}\n";
}

// The refusal in the words of the report texts.
std::string refusalLine(const BackupRefused& refused, const ReportTexts& t) {
    using Why = BackupRefused::Why;
    const std::string subject = shown(refused.subject);
    const std::string cause = shown(refused.cause);
    const auto nothingChanged = [&](std::string_view what) {
        return subject + " " + std::string(what) + " - " + std::string(t.nothingChanged);
    };
    std::string line;
    switch (refused.why) {
        case Why::failed:
            line = subject;
            break;
        case Why::folderUnreadable:
            line = std::string(t.folderUnreadable);
            break;
        case Why::unreadable:
            line = subject + " " + std::string(t.unreadable);
            break;
        case Why::link:
            return nothingChanged(t.isLink);
        case Why::notRegular:
            return nothingChanged(t.notRegular);
        case Why::hardLinked:
            return nothingChanged(t.hardLinked);
        case Why::savegameNotFound:
            return subject + " " + std::string(t.notFound);
        case Why::backupNotFound:
            return std::string(t.backup) + " " + subject + " " + std::string(t.notFound);
        case Why::incomplete:
            return std::string(t.backup) + " " + subject + " " + std::string(t.isIncomplete);
        case Why::inUse:
            return nothingChanged(t.inUse);
        case Why::inTheWay:
            return nothingChanged(t.inTheWay);
        case Why::noBackupOf:
            return std::string(t.noBackupOf) + " " + subject;
        case Why::noSuchBackup:
            return std::string(t.noSuchBackup) + " " + subject + ": " + cause;
        case Why::tooLarge:
            return subject + " " + std::string(t.tooLarge);
        case Why::full:
            return subject + ": " + std::string(t.full) + " - " + std::string(t.nothingChanged);
        case Why::undone:
            return subject + ": " + cause + " - " + std::string(t.undone);
        case Why::halfDone:
            return subject + ": " + cause + " - " + std::string(t.halfDone);
    }
    // The system's reason follows where there is one.
    return cause.empty() ? line : line + ": " + cause;
}

// A refusal for scripts: {"error":{"label":"..."}}, the words only in the label.
std::string errorJson(const std::string& line) {
    return "{\"error\":{\"label\":" + jsonString(line) + "}}\n";
}

int runOnSlot(const ToolRequest& request, int game, std::string& out, std::time_t now,
              Language language) {
    const ReportTexts& t = reportTexts(language);
    std::string name;
    const UniqueFd savegame = openSavegameFolder(game, request.slot, name);
    const std::string slot = slotName(request.slot);
    BackupStore store(game);
    switch (request.command) {
        case ToolRequest::Command::show: {
            const SavegameReport report =
                reportOf(readGameFiles(savegame.get(), kToolLimits), language);
            out += request.json ? showJson(slot, report) : showText(slot, report);
            return 0;
        }
        case ToolRequest::Command::changes: {
            const BackupEntry backup = chosenBackup(store, request.slot, request.time, t);
            const std::vector<Change> changes =
                changesBetween(reportOf(store.readBackup(slot, backup, kToolLimits), language),
                               reportOf(readGameFiles(savegame.get(), kToolLimits), language));
            if (request.json) {
                out += changesJson(slot, backup, changes);
            } else {
                for (const Change& change : changes) out += fitted(change.line(), 4) + "\n";
            }
            return 0;
        }
        case ToolRequest::Command::restore: {
            const BackupEntry backup = chosenBackup(store, request.slot, request.time, t);
            const BackupEntry before = store.restore(savegame.get(), slot, backup, now);
            out += slot + " " + std::string(t.restored) + " " + shown(backup.time);
            // The state before is named only while that backup is there to be restored.
            const std::vector<BackupEntry> after = store.listBackups(slot);
            const bool kept = std::any_of(after.begin(), after.end(), [&](const BackupEntry& b) {
                return b.vantors && b.folder == before.folder && b.complete;
            });
            if (kept) out += " (" + std::string(t.savedBefore) + " " + shown(before.time) + ")";
            out += "\n";
            return 0;
        }
        case ToolRequest::Command::interactive:
        case ToolRequest::Command::backups:
            break;
    }
    return 2;
}

}  // namespace

ParsedArguments toolRequest(const ToolOptions& options) {
    using Command = ToolRequest::Command;
    ToolRequest request;
    request.json = options.json;
    request.noBackup = options.noBackup;
    if (options.commands.size() > 1) {
        return failure("only one of --backups, --restore, --changes and --show at a time");
    }
    if (!options.commands.empty()) request.command = options.commands.front();
    if (request.json &&
        (request.command == Command::interactive || request.command == Command::restore)) {
        return failure("option '--json' goes with --backups, --changes or --show");
    }
    if (request.noBackup && request.command != Command::interactive) {
        return failure("option '--no-backup' goes with the editor only");
    }
    const bool takesTime =
        request.command == Command::restore || request.command == Command::changes;
    const std::size_t words = takesTime ? 2 : 0;
    if (options.operands.size() > words) {
        return failure("extra operand '" + shown(options.operands[words]) + "'");
    }
    if (request.command == Command::restore || request.command == Command::changes ||
        request.command == Command::show) {
        const std::optional<int> slot = slotNumber(options.slot);
        if (!slot) {
            return failure("invalid savegame number '" + shown(options.slot) + "' (1 to 10)");
        }
        request.slot = *slot;
    }
    for (std::size_t i = 0; i < options.operands.size(); ++i) {
        request.time += (i > 0 ? " " : "") + options.operands[i];
    }
    return {request, {}};
}

int runBackupTool(const ToolRequest& request, const std::filesystem::path& gameFolder,
                  std::string& out, std::string& err, std::time_t now, Language language) {
    try {
        const UniqueFd game = openGameFolder(gameFolder);
        if (request.command == ToolRequest::Command::backups)
            return listAll(game.get(), request.json, out, reportTexts(language));
        return runOnSlot(request, game.get(), out, now, language);
    } catch (const BackupRefused& refused) {
        const std::string line = refusalLine(refused, reportTexts(language));
        err += "vantor: " + line + "\n";
        if (request.json) out += errorJson(line);
        return 1;
    } catch (const ToolRefusal& refused) {
        err += "vantor: " + refused.line + "\n";
        if (request.json) out += errorJson(refused.line);
        return 1;
    }
}

}  // namespace vantor
