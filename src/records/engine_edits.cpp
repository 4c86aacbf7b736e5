#include "records/engine_edits.hpp"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace vantor {

namespace {

std::size_t lineStartOf(std::string_view bytes, std::size_t position) {
    const std::size_t newline =
        position == 0 ? std::string_view::npos : bytes.rfind('\n', position - 1);
    return newline == std::string_view::npos ? 0 : newline + 1;
}

std::string_view textOf(std::string_view bytes, ByteSpan span) {
    return bytes.substr(span.begin, span.size());
}

// The line ending of a chunk: CRLF, LF, or none at the end of the file.
std::string_view lineEndingOf(std::string_view chunk) {
    if (chunk.ends_with("\r\n")) return "\r\n";
    if (chunk.ends_with("\n")) return "\n";
    return "";
}

// A key as the engine writes it: plain when it is a rule id, double-quoted otherwise.
std::string keyText(std::string_view key) {
    const bool plain = !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '_';
    });
    if (plain) return std::string(key);
    std::string quoted = "\"";
    for (char c : key) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

// The entry's text with its value replaced, or as it stands.
std::string entryText(std::string_view bytes, const EngineMapEntry& entry,
                      const std::optional<std::string>& valueText) {
    std::string text(textOf(bytes, entry.chunk));
    if (!valueText) return text;
    if (!entry.value) throw std::invalid_argument("not a scalar: " + entry.key.value);
    text.replace(entry.value->span.begin - entry.chunk.begin, entry.value->span.size(), *valueText);
    return text;
}

struct NewEntry {
    std::string key;
    std::string valueText;
};

// For each existing entry, the new entries that go before it; the last list goes after all.
std::vector<std::vector<NewEntry>> placeNewEntries(const EngineMap& map,
                                                   std::vector<NewEntry> added) {
    std::sort(added.begin(), added.end(),
              [](const NewEntry& a, const NewEntry& b) { return a.key < b.key; });
    std::vector<std::vector<NewEntry>> before(map.entries.size() + 1);
    for (NewEntry& entry : added) {
        std::size_t place = 0;
        while (place < map.entries.size() && map.entries[place].key.value < entry.key) ++place;
        before[place].push_back(std::move(entry));
    }
    return before;
}

std::string blockMapText(std::string_view bytes, const EngineMap& map,
                         const std::map<std::string, std::optional<std::string>>& changed,
                         const std::vector<std::vector<NewEntry>>& before) {
    std::string eol = "\n";
    std::size_t column = 0;
    for (const EngineMapEntry& entry : map.entries) {
        const std::string_view ending = lineEndingOf(textOf(bytes, entry.chunk));
        if (!ending.empty()) eol = ending;
        column = entry.key.span.begin - lineStartOf(bytes, entry.key.span.begin);
    }
    const std::string indent(column, ' ');
    std::string text;
    const auto addNew = [&](const std::vector<NewEntry>& entries) {
        for (const NewEntry& entry : entries) {
            if (!text.empty() && lineEndingOf(text).empty()) text += eol;
            text += indent + keyText(entry.key) + ": " + entry.valueText + eol;
        }
    };
    for (std::size_t i = 0; i < map.entries.size(); ++i) {
        addNew(before[i]);
        const auto change = changed.find(map.entries[i].key.value);
        if (change != changed.end() && !change->second) continue;
        text += entryText(bytes, map.entries[i],
                          change == changed.end() ? std::nullopt : change->second);
    }
    if (!before.back().empty()) {
        addNew(before.back());
        // The map's last line had no line ending (the end of the file): nor has the new one.
        if (lineEndingOf(textOf(bytes, map.span)).empty()) text.resize(text.size() - eol.size());
    }
    return text;
}

std::string flowMapText(std::string_view bytes, const EngineMap& map,
                        const std::map<std::string, std::optional<std::string>>& changed,
                        const std::vector<std::vector<NewEntry>>& before) {
    const ByteSpan inside{map.span.begin + 1, map.span.end - 1};
    if (map.entries.empty()) {
        std::string text;
        for (const NewEntry& entry : before.back()) {
            text += (text.empty() ? "" : ", ") + keyText(entry.key) + ": " + entry.valueText;
        }
        return text;
    }
    // Between entries the separator the file already uses (the extended engine writes ",",
    // others ", ").
    const std::string separator =
        map.entries.size() > 1
            ? std::string(textOf(bytes, {map.entries[0].chunk.end, map.entries[1].chunk.begin}))
            : std::string(", ");
    std::string text(textOf(bytes, {inside.begin, map.entries.front().chunk.begin}));
    bool first = true;
    const auto add = [&](std::string_view entryBytes, std::string_view ownSeparator) {
        if (!first) text += ownSeparator;
        text += entryBytes;
        first = false;
    };
    const auto addNew = [&](const std::vector<NewEntry>& entries) {
        for (const NewEntry& entry : entries) {
            add(keyText(entry.key) + ": " + entry.valueText, separator);
        }
    };
    for (std::size_t i = 0; i < map.entries.size(); ++i) {
        addNew(before[i]);
        const auto change = changed.find(map.entries[i].key.value);
        if (change != changed.end() && !change->second) continue;
        const std::string_view ownSeparator =
            i == 0 ? std::string_view(separator)
                   : textOf(bytes, {map.entries[i - 1].chunk.end, map.entries[i].chunk.begin});
        add(entryText(bytes, map.entries[i],
                      change == changed.end() ? std::nullopt : change->second),
            ownSeparator);
    }
    addNew(before.back());
    text += textOf(bytes, {map.entries.back().chunk.end, inside.end});
    return text;
}

}  // namespace

std::string applySplices(std::string_view original, std::vector<EngineSplice> splices) {
    std::stable_sort(splices.begin(), splices.end(),
                     [](const EngineSplice& a, const EngineSplice& b) {
                         if (a.replaced.begin != b.replaced.begin)
                             return a.replaced.begin < b.replaced.begin;
                         return a.replaced.size() < b.replaced.size();
                     });
    std::string result;
    std::size_t kept = 0;
    for (const EngineSplice& splice : splices) {
        if (splice.replaced.begin < kept || splice.replaced.end < splice.replaced.begin ||
            splice.replaced.end > original.size()) {
            throw std::invalid_argument("overlapping or misplaced splice");
        }
        result.append(original.substr(kept, splice.replaced.begin - kept));
        result.append(splice.text);
        kept = splice.replaced.end;
    }
    result.append(original.substr(kept));
    return result;
}

std::optional<EngineSplice> mapEdit(std::string_view bytes, const EngineMap& map,
                                    const std::vector<EngineMapChange>& changes) {
    std::map<std::string, std::optional<std::string>> changed;
    std::vector<NewEntry> added;
    for (const EngineMapChange& change : changes) {
        if (map.find(change.key) != nullptr) {
            changed[change.key] = change.valueText;
        } else if (change.valueText) {
            added.push_back({change.key, *change.valueText});
        }
    }
    const std::vector<std::vector<NewEntry>> before = placeNewEntries(map, std::move(added));
    if (map.flow) {
        const ByteSpan inside{map.span.begin + 1, map.span.end - 1};
        std::string text = flowMapText(bytes, map, changed, before);
        if (text == textOf(bytes, inside)) return std::nullopt;
        return EngineSplice{inside, std::move(text)};
    }
    std::string text = blockMapText(bytes, map, changed, before);
    if (text == textOf(bytes, map.span)) return std::nullopt;
    if (!text.empty()) return EngineSplice{map.span, std::move(text)};
    if (map.ownerKeyEnd == 0) throw std::invalid_argument("a map emptied that is no key's value");
    // Every entry removed: `key: {}`, ending the line as the map's last line ended.
    return EngineSplice{{map.ownerKeyEnd, map.span.end},
                        ": {}" + std::string(lineEndingOf(textOf(bytes, map.span)))};
}

std::vector<EngineSplice> moneyEdit(const EngineSave& save, std::int64_t money) {
    return {{save.money().span, std::to_string(money)}};
}

std::vector<EngineSplice> constructionEdit(const EngineSave& save) {
    std::vector<EngineSplice> splices;
    for (const EngineBase& base : save.bases()) {
        for (const EngineFacility& facility : base.facilities) {
            if (facility.buildTime < 2) continue;
            const EngineMapEntry* entry = facility.fields.find("buildTime");
            if (entry != nullptr && entry->value) splices.push_back({entry->value->span, "1"});
        }
    }
    return splices;
}

std::optional<std::vector<EngineSplice>> storeEdit(
    const EngineSave& save, std::size_t baseIndex,
    const std::vector<std::pair<std::string, std::int64_t>>& counts) {
    const EngineBase& base = save.bases().at(baseIndex);
    if (!base.items) return std::nullopt;
    std::vector<EngineMapChange> changes;
    for (const auto& [ruleId, count] : counts) {
        if (count == save.itemCount(baseIndex, ruleId) && base.items->find(ruleId) != nullptr) {
            continue;
        }
        if (count == 0 && base.items->find(ruleId) == nullptr) continue;
        changes.push_back(
            {ruleId, count == 0 ? std::nullopt : std::optional(std::to_string(count))});
    }
    std::vector<EngineSplice> splices;
    if (std::optional<EngineSplice> splice = mapEdit(save.bytes(), *base.items, changes)) {
        splices.push_back(std::move(*splice));
    }
    return splices;
}

}  // namespace vantor
