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

std::string flowEntryText(const NewEntry& entry) {
    return keyText(entry.key) + ": " + entry.valueText;
}

// A block map: whole lines removed and inserted, values replaced in place.
void blockMapSplices(std::string_view bytes, const EngineMap& map, const std::vector<bool>& removed,
                     const std::vector<std::vector<NewEntry>>& before,
                     std::vector<EngineSplice>& splices) {
    std::string eol = "\n";
    std::size_t column = 0;
    for (const EngineMapEntry& entry : map.entries) {
        const std::string_view ending = lineEndingOf(textOf(bytes, entry.chunk));
        if (!ending.empty()) eol = ending;
        column = entry.key.span.begin - lineStartOf(bytes, entry.key.span.begin);
    }
    const std::string indent(column, ' ');
    const auto lines = [&](const std::vector<NewEntry>& entries) {
        std::string text;
        for (const NewEntry& entry : entries) {
            text += indent + keyText(entry.key) + ": " + entry.valueText + eol;
        }
        return text;
    };
    const bool emptied = std::all_of(removed.begin(), removed.end(), [](bool r) { return r; }) &&
                         std::all_of(before.begin(), before.end(),
                                     [](const std::vector<NewEntry>& e) { return e.empty(); });
    if (emptied) {
        if (map.ownerKeyEnd == 0)
            throw std::invalid_argument("a map emptied that is no key's value");
        // Every entry removed: `key: {}`, ending the line as the map's last line ended.
        splices.push_back({{map.ownerKeyEnd, map.span.end},
                           ": {}" + std::string(lineEndingOf(textOf(bytes, map.span)))});
        return;
    }
    // The map of a list's entry starts on the line of the entry's dash: nothing goes before its
    // first key, and that key's line is not removed.
    std::vector<std::vector<NewEntry>> placed = before;
    if (!map.entries.empty()) {
        const std::size_t first = map.entries[0].key.span.begin;
        const std::string_view prefix = textOf(bytes, {lineStartOf(bytes, first), first});
        if (prefix.find_first_not_of(' ') != std::string_view::npos) {
            if (removed[0]) throw std::invalid_argument("the first key of a list's entry removed");
            placed[1].insert(placed[1].begin(), placed[0].begin(), placed[0].end());
            placed[0].clear();
        }
    }
    for (std::size_t i = 0; i < map.entries.size(); ++i) {
        const ByteSpan chunk = map.entries[i].chunk;
        if (!placed[i].empty()) splices.push_back({{chunk.begin, chunk.begin}, lines(placed[i])});
        if (removed[i]) splices.push_back({chunk, ""});
    }
    if (!placed.back().empty()) {
        std::string text = lines(placed.back());
        // The map's last line had no line ending (the end of the file): nor has the new one.
        if (lineEndingOf(textOf(bytes, map.span)).empty()) {
            text = eol + text.substr(0, text.size() - eol.size());
        }
        splices.push_back({{map.span.end, map.span.end}, std::move(text)});
    }
}

// A flow map: an entry removed with one separator beside it, new ones with the separator the
// map already uses (the extended engine writes ",", others ", ").
void flowMapSplices(std::string_view bytes, const EngineMap& map, std::vector<bool> removed,
                    std::vector<std::vector<NewEntry>> before, std::vector<EngineSplice>& splices) {
    const std::size_t count = map.entries.size();
    const auto chunk = [&](std::size_t i) { return map.entries[i].chunk; };
    const std::string separator =
        count > 1 ? std::string(textOf(bytes, {chunk(0).end, chunk(1).begin})) : std::string(", ");
    const auto joined = [&](const std::vector<NewEntry>& entries) {
        std::string text;
        for (const NewEntry& entry : entries) {
            text += (text.empty() ? "" : separator) + flowEntryText(entry);
        }
        return text;
    };
    const bool allRemoved = std::all_of(removed.begin(), removed.end(), [](bool r) { return r; });
    if (count == 0 || allRemoved) {
        std::vector<NewEntry> all;
        for (const std::vector<NewEntry>& entries : before)
            all.insert(all.end(), entries.begin(), entries.end());
        const ByteSpan replaced = count == 0 ? ByteSpan{map.span.begin + 1, map.span.begin + 1}
                                             : ByteSpan{chunk(0).begin, chunk(count - 1).end};
        splices.push_back({replaced, joined(all)});
        return;
    }
    // The removed entries at the end go with the separator before them, and new entries placed
    // among them go after the last kept one.
    std::size_t tail = count;
    while (tail > 0 && removed[tail - 1]) --tail;
    for (std::size_t i = tail; i < count; ++i) {
        before.back().insert(before.back().begin(), before[i].begin(), before[i].end());
        before[i].clear();
    }
    std::sort(before.back().begin(), before.back().end(),
              [](const NewEntry& a, const NewEntry& b) { return a.key < b.key; });
    if (tail < count) splices.push_back({{chunk(tail - 1).end, chunk(count - 1).end}, ""});
    for (std::size_t i = 0; i < tail; ++i) {
        if (!before[i].empty()) {
            splices.push_back({{chunk(i).begin, chunk(i).begin}, joined(before[i]) + separator});
        }
        if (!removed[i]) continue;
        // A run of removed entries before a kept one goes with the separators after each.
        std::size_t next = i;
        while (removed[next]) ++next;
        splices.push_back({{chunk(i).begin, chunk(next).begin}, ""});
        for (std::size_t j = i + 1; j < next; ++j) {
            if (!before[j].empty()) {
                splices.back().text += joined(before[j]) + separator;
            }
        }
        i = next - 1;
    }
    if (!before.back().empty()) {
        const std::size_t end = chunk(tail - 1).end;
        splices.push_back(
            {{tail < count ? chunk(count - 1).end : end, tail < count ? chunk(count - 1).end : end},
             separator + joined(before.back())});
    }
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

std::vector<EngineSplice> mapEdit(std::string_view bytes, const EngineMap& map,
                                  const std::vector<EngineMapChange>& changes) {
    std::vector<bool> removed(map.entries.size(), false);
    std::vector<NewEntry> added;
    std::vector<EngineSplice> splices;
    for (const EngineMapChange& change : changes) {
        const auto entry =
            std::find_if(map.entries.begin(), map.entries.end(),
                         [&](const EngineMapEntry& e) { return e.key.value == change.key; });
        if (entry == map.entries.end()) {
            if (change.valueText) added.push_back({change.key, *change.valueText});
            continue;
        }
        if (!change.valueText) {
            removed[static_cast<std::size_t>(entry - map.entries.begin())] = true;
            continue;
        }
        if (!entry->value || entry->value->span.size() == 0) {
            throw std::invalid_argument("no value to replace: " + change.key);
        }
        if (textOf(bytes, entry->value->span) != *change.valueText) {
            splices.push_back({entry->value->span, *change.valueText});
        }
    }
    std::vector<std::vector<NewEntry>> before = placeNewEntries(map, std::move(added));
    if (map.flow) {
        flowMapSplices(bytes, map, std::move(removed), std::move(before), splices);
    } else {
        blockMapSplices(bytes, map, removed, before, splices);
    }
    return splices;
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
    return mapEdit(save.bytes(), *base.items, changes);
}

}  // namespace vantor
