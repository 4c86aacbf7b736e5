#include "engine/engine_edits.hpp"

#include <algorithm>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <stdexcept>
#include <unordered_map>

namespace vantor {

namespace {

std::string_view textOf(std::string_view bytes, ByteSpan span) {
    return bytes.substr(span.begin, span.size());
}

// The line ending of a chunk: CRLF, LF, or none at the end of the file.
std::string_view lineEndingOf(std::string_view chunk) {
    if (chunk.ends_with("\r\n")) return "\r\n";
    if (chunk.ends_with("\n")) return "\n";
    return "";
}

// A key as the engine writes it: plain when it is a word that YAML reads as text (a rule id),
// double-quoted otherwise (a number, `null`, `yes`, ...).
std::string keyText(std::string_view key) {
    const auto wordCharacter = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '_';
    };
    std::string lower;
    for (char c : key) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    // Not `y` and `n`: the engine writes a facility's `x` and `y` plainly.
    static constexpr std::string_view kSpecial[] = {"yes",  "no",    "on",  "off",
                                                    "true", "false", "null"};
    const bool plain =
        !key.empty() && !(key[0] >= '0' && key[0] <= '9') &&
        std::all_of(key.begin(), key.end(), wordCharacter) &&
        std::find(std::begin(kSpecial), std::end(kSpecial), lower) == std::end(kSpecial);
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

bool allOf(const std::vector<bool>& flags) {
    return std::all_of(flags.begin(), flags.end(), [](bool flag) { return flag; });
}

bool noneAdded(const std::vector<std::vector<std::string>>& before) {
    return std::all_of(before.begin(), before.end(),
                       [](const std::vector<std::string>& texts) { return texts.empty(); });
}

// The entries of a block collection (maps and lists alike): removed ones lose their chunks,
// new lines go before entry i (`before[i]`, whole lines) or after the last. `eol` is the
// collection's line ending.
void blockListSplices(std::string_view bytes, const std::vector<ByteSpan>& chunks, ByteSpan span,
                      const std::vector<bool>& removed,
                      const std::vector<std::vector<std::string>>& before, std::string_view eol,
                      std::vector<EngineSplice>& splices) {
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        std::string text;
        for (const std::string& line : before[i]) text += line;
        if (!text.empty()) splices.push_back({{chunks[i].begin, chunks[i].begin}, std::move(text)});
        if (removed[i]) splices.push_back({chunks[i], ""});
    }
    std::string text;
    for (const std::string& line : before.back()) text += line;
    if (text.empty()) return;
    // The last line had no line ending (the end of the file): nor has the new one.
    if (lineEndingOf(textOf(bytes, span)).empty()) {
        text = std::string(eol) + text.substr(0, text.size() - eol.size());
    }
    splices.push_back({{span.end, span.end}, std::move(text)});
}

// A block collection left empty: `key: {}` or `key: []`, ending the line as its last line ended.
EngineSplice emptiedBlock(std::string_view bytes, std::size_t ownerKeyEnd, ByteSpan span,
                          std::string_view empty) {
    if (ownerKeyEnd == 0)
        throw std::invalid_argument("a collection emptied that is no key's value");
    return {{ownerKeyEnd, span.end},
            ": " + std::string(empty) + std::string(lineEndingOf(textOf(bytes, span)))};
}

// The line ending of a block collection's entries.
std::string blockLineEnding(std::string_view bytes, const std::vector<ByteSpan>& chunks) {
    std::string eol = "\n";
    for (const ByteSpan& chunk : chunks) {
        const std::string_view ending = lineEndingOf(textOf(bytes, chunk));
        if (!ending.empty()) eol = ending;
    }
    return eol;
}

std::vector<ByteSpan> chunksOf(const EngineMap& map) {
    std::vector<ByteSpan> chunks;
    for (const EngineMapEntry& entry : map.entries) chunks.push_back(entry.chunk);
    return chunks;
}

// A block map: whole lines removed and inserted, values replaced in place.
void blockMapSplices(std::string_view bytes, const EngineMap& map, const std::vector<bool>& removed,
                     const std::vector<std::vector<NewEntry>>& added,
                     std::vector<EngineSplice>& splices) {
    const std::vector<ByteSpan> chunks = chunksOf(map);
    const std::string eol = blockLineEnding(bytes, chunks);
    const std::size_t column = map.entries.empty()
                                   ? 0
                                   : map.entries.back().key.span.begin -
                                         lineStartOf(bytes, map.entries.back().key.span.begin);
    std::vector<std::vector<std::string>> before(added.size());
    for (std::size_t i = 0; i < added.size(); ++i) {
        for (const NewEntry& entry : added[i]) {
            before[i].push_back(std::string(column, ' ') + flowEntryText(entry) + eol);
        }
    }
    if (allOf(removed) && noneAdded(before)) {
        splices.push_back(emptiedBlock(bytes, map.ownerKeyEnd, map.span, "{}"));
        return;
    }
    // The map of a list's entry starts on the line of the entry's dash: nothing goes before its
    // first key, and that key's line is not removed.
    if (!map.entries.empty()) {
        const std::size_t first = map.entries[0].key.span.begin;
        const std::string_view prefix = textOf(bytes, {lineStartOf(bytes, first), first});
        if (prefix.find_first_not_of(' ') != std::string_view::npos) {
            if (removed[0]) throw std::invalid_argument("the first key of a list's entry removed");
            before[1].insert(before[1].begin(), before[0].begin(), before[0].end());
            before[0].clear();
        }
    }
    blockListSplices(bytes, chunks, map.span, removed, before, eol, splices);
}

// The entries of a flow collection: a removed entry goes with one separator beside it, new
// ones come with the separator the collection already uses (the extended engine writes ",",
// others ", "). `inner` is the text between the brackets.
// `separator` (the text between two entries of a flow collection) without its comments: a
// hand edit may end a line of a flow map with one, and a new entry must not copy it.
std::string withoutComments(std::string_view separator) {
    std::string text;
    bool comment = false;
    for (const char c : separator) {
        if (c == '#') {
            comment = true;
            while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
        }
        if (c == '\r' || c == '\n') comment = false;
        if (!comment) text += c;
    }
    return text;
}

void flowListSplices(std::string_view bytes, const std::vector<ByteSpan>& chunks, ByteSpan inner,
                     const std::vector<bool>& removed, std::vector<std::vector<std::string>> before,
                     std::vector<EngineSplice>& splices) {
    const std::size_t count = chunks.size();
    const std::string separator =
        count > 1 ? withoutComments(textOf(bytes, {chunks[0].end, chunks[1].begin}))
                  : std::string(", ");
    const auto joined = [&](const std::vector<std::string>& texts) {
        std::string text;
        for (const std::string& entry : texts) text += (text.empty() ? "" : separator) + entry;
        return text;
    };
    if (count == 0 || allOf(removed)) {
        std::vector<std::string> all;
        for (const std::vector<std::string>& texts : before)
            all.insert(all.end(), texts.begin(), texts.end());
        // Every entry goes. What follows the last (a separator, as YAML allows `{a: 1, }`, a
        // comment, the line break before the bracket) stays after the new entries; with no new
        // entry a separator there goes too, since `{, }` is no collection.
        if (count == 0) {
            splices.push_back({{inner.begin, inner.begin}, joined(all)});
            return;
        }
        std::size_t begin = chunks[0].begin, end = chunks[count - 1].end;
        if (all.empty()) {
            // The first entry's line goes with it where it stood on a line of its own.
            std::size_t from = begin;
            while (from > inner.begin && (bytes[from - 1] == ' ' || bytes[from - 1] == '\t'))
                --from;
            if (from > inner.begin && bytes[from - 1] == '\n') {
                begin = from - 1;
                if (begin > inner.begin && bytes[begin - 1] == '\r') --begin;
            }
            std::size_t at = end;
            while (at < inner.end &&
                   std::string_view(" \t\r\n").find(bytes[at]) != std::string_view::npos)
                ++at;
            if (at < inner.end && bytes[at] == ',') end = at + 1;
        }
        splices.push_back({{begin, end}, joined(all)});
        return;
    }
    // The removed entries at the end go with the separator before them; new entries placed
    // among them go, in their order, after the last kept one.
    std::size_t tail = count;
    while (tail > 0 && removed[tail - 1]) --tail;
    std::vector<std::string> after;
    for (std::size_t i = tail; i <= count; ++i)
        after.insert(after.end(), before[i].begin(), before[i].end());
    const std::size_t end = chunks[count - 1].end;
    if (tail < count) splices.push_back({{chunks[tail - 1].end, end}, ""});
    for (std::size_t i = 0; i < tail; ++i) {
        if (!before[i].empty()) {
            splices.push_back({{chunks[i].begin, chunks[i].begin}, joined(before[i]) + separator});
        }
        if (!removed[i]) continue;
        // A run of removed entries before a kept one goes with the separators after each.
        std::size_t next = i;
        while (removed[next]) ++next;
        splices.push_back({{chunks[i].begin, chunks[next].begin}, ""});
        for (std::size_t j = i + 1; j < next; ++j) {
            if (!before[j].empty()) splices.back().text += joined(before[j]) + separator;
        }
        i = next - 1;
    }
    if (!after.empty()) splices.push_back({{end, end}, separator + joined(after)});
}

void flowMapSplices(std::string_view bytes, const EngineMap& map, const std::vector<bool>& removed,
                    const std::vector<std::vector<NewEntry>>& added,
                    std::vector<EngineSplice>& splices) {
    std::vector<std::vector<std::string>> before(added.size());
    for (std::size_t i = 0; i < added.size(); ++i) {
        for (const NewEntry& entry : added[i]) before[i].push_back(flowEntryText(entry));
    }
    flowListSplices(bytes, chunksOf(map), {map.span.begin + 1, map.span.end - 1}, removed,
                    std::move(before), splices);
}

std::string fieldsText(const EngineFields& fields, std::string_view separator) {
    std::string text;
    for (const auto& [key, value] : fields) {
        text += (text.empty() ? "" : std::string(separator)) + keyText(key) + ": " + value;
    }
    return text;
}

// The changes meant to one node of the save as read.
struct NodeChanges {
    const EngineMeantValue* replaced = nullptr;
    std::vector<const EngineMeant*> keys;  // setKey and removeKey, in the order made
    std::vector<std::size_t> removedEntries;
    std::vector<const EngineMeantValue*> appended;
};

// What a node of the new text must be: a node of the save as read with the changes meant to
// it, or a new value.
struct Wanted {
    const EngineMeantValue* value = nullptr;  // a new value; otherwise `node`
    std::size_t node = 0;
};

// Holds the new tree to the old one with the changes meant made. Iterative: a hostile file's
// nesting cannot exhaust the stack.
class TreeCheck {
  public:
    TreeCheck(const EngineSave& before, const EngineSave& after,
              const std::vector<EngineMeant>& meant)
        : before_(before.tree()),
          after_(after.tree()),
          beforeText_(before.bytes()),
          afterText_(after.bytes()) {
        for (const EngineMeant& change : meant) {
            NodeChanges& changes = changes_[change.node];
            switch (change.kind) {
                case EngineMeant::Kind::replace:
                    changes.replaced = &change.value;
                    break;
                case EngineMeant::Kind::setKey:
                case EngineMeant::Kind::removeKey:
                    changes.keys.push_back(&change);
                    break;
                case EngineMeant::Kind::removeEntry:
                    changes.removedEntries.push_back(change.entry);
                    break;
                case EngineMeant::Kind::append:
                    changes.appended.push_back(&change.value);
                    break;
            }
        }
    }

    bool holds() {
        if (before_.roots.size() != after_.roots.size()) return false;
        for (const auto& [node, changes] : changes_) {
            if (node >= before_.nodes.size()) return false;
        }
        for (std::size_t i = 0; i < before_.roots.size(); ++i) {
            work_.push_back({{nullptr, before_.roots[i]}, after_.roots[i]});
        }
        while (!work_.empty()) {
            const Work work = work_.back();
            work_.pop_back();
            if (work.run) {
                // The entries of a collection left as it was, one pair at a time: the stack
                // grows with the nesting, not with a list's length.
                const std::size_t had = work.wanted.node;
                if (had == work.oldEnd || work.node == work.newEnd) {
                    if (had != work.oldEnd || work.node != work.newEnd) return false;
                    continue;
                }
                work_.push_back({{nullptr, before_.nodes[had].end},
                                 after_.nodes[work.node].end,
                                 true,
                                 work.oldEnd,
                                 work.newEnd});
                if (!matchesNode(had, work.node)) return false;
                continue;
            }
            if (!(work.wanted.value != nullptr ? matchesValue(*work.wanted.value, work.node)
                                               : matchesNode(work.wanted.node, work.node))) {
                return false;
            }
        }
        return true;
    }

  private:
    using Kind = YamlTreeNode::Kind;

    static std::vector<std::size_t> children(const YamlTree& tree, std::size_t node) {
        std::vector<std::size_t> list;
        for (std::size_t child = node + 1; child < tree.nodes[node].end;
             child = tree.nodes[child].end) {
            list.push_back(child);
        }
        return list;
    }

    bool matchesValue(const EngineMeantValue& value, std::size_t node) {
        const YamlTreeNode& got = after_.nodes[node];
        switch (value.kind) {
            case EngineMeantValue::Kind::scalar:
                return got.kind == Kind::scalar && got.plain &&
                       after_.valueOf(afterText_, node) == value.text;
            case EngineMeantValue::Kind::fields: {
                if (got.kind != Kind::mapping) return false;
                const std::vector<std::size_t> items = children(after_, node);
                if (items.size() != 2 * value.fields.size()) return false;
                std::map<std::string_view, std::size_t> keyed;
                for (std::size_t i = 0; i < items.size(); i += 2) {
                    if (after_.nodes[items[i]].kind != Kind::scalar) return false;
                    keyed[after_.valueOf(afterText_, items[i])] = items[i + 1];
                }
                if (keyed.size() != value.fields.size()) return false;
                for (const auto& [key, text] : value.fields) {
                    const auto found = keyed.find(key);
                    if (found == keyed.end()) return false;
                    const YamlTreeNode& field = after_.nodes[found->second];
                    if (field.kind != Kind::scalar || !field.plain ||
                        after_.valueOf(afterText_, found->second) != text) {
                        return false;
                    }
                }
                return true;
            }
            case EngineMeantValue::Kind::node:
            case EngineMeantValue::Kind::nodes:
                break;
        }
        if (value.kind == EngineMeantValue::Kind::node) {
            if (value.nodes.size() != 1 || value.nodes[0] >= before_.nodes.size()) return false;
            work_.push_back({{nullptr, value.nodes[0]}, node});
            return true;
        }
        if (got.kind != Kind::sequence) return false;
        const std::vector<std::size_t> items = children(after_, node);
        if (items.size() != value.nodes.size()) return false;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (value.nodes[i] >= before_.nodes.size()) return false;
            work_.push_back({{nullptr, value.nodes[i]}, items[i]});
        }
        return true;
    }

    bool matchesNode(std::size_t old, std::size_t node) {
        const YamlTreeNode& was = before_.nodes[old];
        const YamlTreeNode& got = after_.nodes[node];
        const auto found = changes_.find(old);
        const NodeChanges* changes = found == changes_.end() ? nullptr : &found->second;
        // A change meant for another kind of node than the file holds there is never made.
        if (changes != nullptr &&
            ((changes->replaced != nullptr && was.kind != Kind::scalar) ||
             (!changes->keys.empty() && was.kind != Kind::mapping) ||
             ((!changes->removedEntries.empty() || !changes->appended.empty()) &&
              was.kind != Kind::sequence))) {
            return false;
        }
        if (was.kind == Kind::scalar) {
            if (changes != nullptr && changes->replaced != nullptr) {
                return matchesValue(*changes->replaced, node);
            }
            return got.kind == Kind::scalar && got.plain == was.plain &&
                   after_.valueOf(afterText_, node) == before_.valueOf(beforeText_, old);
        }
        if (got.kind != was.kind) return false;
        const bool unchanged = changes == nullptr ||
                               (was.kind == Kind::mapping
                                    ? changes->keys.empty()
                                    : changes->removedEntries.empty() && changes->appended.empty());
        if (unchanged) {
            // Entry for entry, keys included: most of a file.
            work_.push_back({{nullptr, old + 1}, node + 1, true, was.end, got.end});
            return true;
        }
        const std::vector<std::size_t> had = children(before_, old);
        const std::vector<std::size_t> has = children(after_, node);
        if (was.kind == Kind::sequence) return matchesList(had, has, changes);
        return matchesChangedMap(had, has, *changes);
    }

    bool matchesList(const std::vector<std::size_t>& had, const std::vector<std::size_t>& has,
                     const NodeChanges* changes) {
        std::vector<Wanted> wanted;
        for (std::size_t i = 0; i < had.size(); ++i) {
            if (changes != nullptr &&
                std::find(changes->removedEntries.begin(), changes->removedEntries.end(), i) !=
                    changes->removedEntries.end()) {
                continue;
            }
            wanted.push_back({nullptr, had[i]});
        }
        if (changes != nullptr) {
            for (const EngineMeantValue* value : changes->appended) wanted.push_back({value, 0});
        }
        if (wanted.size() != has.size()) return false;
        for (std::size_t i = 0; i < has.size(); ++i) work_.push_back({wanted[i], has[i]});
        return true;
    }

    bool matchesChangedMap(const std::vector<std::size_t>& had, const std::vector<std::size_t>& has,
                           const NodeChanges& changes) {
        std::map<std::string, Wanted> wanted;
        for (std::size_t i = 0; i + 1 < had.size(); i += 2) {
            if (before_.nodes[had[i]].kind != Kind::scalar) return false;
            wanted[std::string(before_.valueOf(beforeText_, had[i]))] = {nullptr, had[i + 1]};
        }
        for (const EngineMeant* change : changes.keys) {
            if (change->kind == EngineMeant::Kind::removeKey) {
                wanted.erase(change->key);
            } else {
                wanted[change->key] = {&change->value, 0};
            }
        }
        if (2 * wanted.size() != has.size()) return false;
        std::map<std::string_view, std::size_t> got;
        for (std::size_t i = 0; i + 1 < has.size(); i += 2) {
            if (after_.nodes[has[i]].kind != Kind::scalar) return false;
            if (!got.emplace(after_.valueOf(afterText_, has[i]), has[i + 1]).second) return false;
        }
        for (const auto& [key, value] : wanted) {
            const auto found = got.find(key);
            if (found == got.end()) return false;
            work_.push_back({value, found->second});
        }
        return true;
    }

    const YamlTree& before_;
    const YamlTree& after_;
    std::string_view beforeText_;
    std::string_view afterText_;
    std::unordered_map<std::size_t, NodeChanges> changes_;
    // A node to hold to what is wanted, or (`run`) the entries from `wanted.node` to `oldEnd`
    // of a collection left as it was, to hold to those from `node` to `newEnd`.
    struct Work {
        Wanted wanted;
        std::size_t node = 0;
        bool run = false;
        std::size_t oldEnd = 0;
        std::size_t newEnd = 0;
    };
    std::vector<Work> work_;
};

// A splice that changes no byte and carries what an edit of a collection means, at a place
// inside the collection (so that a soldier's entry moved whole takes it along).
EngineSplice meaning(std::size_t at, std::vector<EngineMeant> meant) {
    return {{at, at}, "", std::move(meant)};
}

// Where what an edit of a collection means is carried: after its key, or at its start.
std::size_t placeOf(std::size_t ownerKeyEnd, ByteSpan span) {
    return ownerKeyEnd != 0 ? ownerKeyEnd : span.begin;
}

EngineMeantValue scalarValue(std::string text) {
    EngineMeantValue value;
    value.text = std::move(text);
    return value;
}

}  // namespace

std::string applySplices(std::string_view original, std::vector<EngineSplice> splices) {
    std::stable_sort(splices.begin(), splices.end(),
                     [](const EngineSplice& a, const EngineSplice& b) {
                         if (a.replaced.begin != b.replaced.begin)
                             return a.replaced.begin < b.replaced.begin;
                         return a.replaced.size() < b.replaced.size();
                     });
    std::size_t size = original.size();
    for (const EngineSplice& splice : splices) {
        size += splice.text.size();
        size -= std::min(splice.replaced.size(), size);
    }
    std::string result;
    result.reserve(size);  // one block: a save's new text is never copied as it grows
    std::size_t kept = 0;
    for (const EngineSplice& splice : splices) {
        // What a change means, carried by a splice of no bytes: nothing to apply.
        if (splice.replaced.size() == 0 && splice.text.empty() &&
            splice.replaced.end <= original.size()) {
            continue;
        }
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

std::optional<EngineSave> engineEditedSave(const EngineSave& save,
                                           std::vector<EngineSplice> splices) {
    std::vector<EngineMeant> meant;
    for (EngineSplice& splice : splices) {
        std::move(splice.meant.begin(), splice.meant.end(), std::back_inserter(meant));
        splice.meant.clear();
    }
    EngineSaveOpen opened = EngineSave::open(applySplices(save.bytes(), std::move(splices)));
    if (!opened.save || !TreeCheck(save, *opened.save, meant).holds()) {
        return std::nullopt;
    }
    return std::move(opened.save);
}

std::vector<EngineSplice> mapEdit(std::string_view bytes, const EngineMap& map,
                                  const std::vector<EngineMapChange>& changes) {
    std::vector<bool> removed(map.entries.size(), false);
    std::vector<NewEntry> added;
    std::vector<EngineSplice> splices;
    std::vector<EngineMeant> meant;
    for (const EngineMapChange& change : changes) {
        EngineMeant wanted{
            change.valueText ? EngineMeant::Kind::setKey : EngineMeant::Kind::removeKey, map.node,
            change.key, 0, scalarValue(change.valueText.value_or(""))};
        meant.push_back(std::move(wanted));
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
        if (textOf(bytes, entry->value->span) == *change.valueText) continue;
        // A block scalar gives way with its lines: the new value ends the key's line.
        const ByteSpan span = entry->value->span;
        const std::size_t end = engineTextEnd(bytes, span.begin, span.end);
        if (end > span.begin && bytes[end - 1] == '\n') {
            const std::string_view lines = textOf(bytes, {span.begin, end});
            const std::string_view eol = lines.ends_with("\r\n") ? "\r\n" : "\n";
            splices.push_back({{span.begin, end}, *change.valueText + std::string(eol)});
        } else {
            splices.push_back({span, *change.valueText});
        }
    }
    std::vector<std::vector<NewEntry>> before = placeNewEntries(map, std::move(added));
    if (map.flow) {
        flowMapSplices(bytes, map, removed, before, splices);
    } else {
        blockMapSplices(bytes, map, removed, before, splices);
    }
    if (!meant.empty())
        splices.push_back(meaning(placeOf(map.ownerKeyEnd, map.span), std::move(meant)));
    return splices;
}

std::vector<EngineSplice> sequenceEdit(std::string_view bytes, const EngineSequence& sequence,
                                       const std::vector<std::size_t>& removedEntries,
                                       const std::vector<EngineFields>& added) {
    const std::size_t count = sequence.chunks.size();
    std::vector<bool> removed(count, false);
    for (std::size_t index : removedEntries) removed.at(index) = true;
    std::vector<std::vector<std::string>> before(count + 1);
    std::vector<EngineSplice> splices;
    std::vector<EngineMeant> meant;
    for (std::size_t index : removedEntries) {
        meant.push_back({EngineMeant::Kind::removeEntry, sequence.node, {}, index, {}});
    }
    for (const EngineFields& fields : added) {
        EngineMeantValue value;
        value.kind = EngineMeantValue::Kind::fields;
        value.fields = fields;
        meant.push_back({EngineMeant::Kind::append, sequence.node, {}, 0, std::move(value)});
    }
    if (!meant.empty()) {
        splices.push_back(meaning(placeOf(sequence.ownerKeyEnd, sequence.span), std::move(meant)));
    }
    if (sequence.flow) {
        for (const EngineFields& fields : added)
            before.back().push_back("{" + fieldsText(fields, ", ") + "}");
        flowListSplices(bytes, sequence.chunks, {sequence.span.begin + 1, sequence.span.end - 1},
                        removed, std::move(before), splices);
        return splices;
    }
    if (allOf(removed) && added.empty()) {
        splices.push_back(emptiedBlock(bytes, sequence.ownerKeyEnd, sequence.span, "[]"));
        return splices;
    }
    if (count == 0) throw std::invalid_argument("a block list without entries");
    // New entries as the last one is written: its dash's column, the keys aligned after it.
    const std::size_t start = sequence.entryStarts.back();
    const std::size_t lineStart = lineStartOf(bytes, start);
    const std::size_t dash = bytes.rfind('-', start);
    const std::size_t dashColumn =
        dash != std::string_view::npos && dash >= lineStart ? dash - lineStart : 0;
    const std::string eol = blockLineEnding(bytes, sequence.chunks);
    const std::string keyIndent(dashColumn + 2, ' ');
    for (const EngineFields& fields : added) {
        std::string text = std::string(dashColumn, ' ') + "- ";
        for (std::size_t i = 0; i < fields.size(); ++i) {
            text += (i == 0 ? "" : keyIndent) + keyText(fields[i].first) + ": " + fields[i].second +
                    eol;
        }
        if (fields.empty()) text += "{}" + eol;
        before.back().push_back(std::move(text));
    }
    blockListSplices(bytes, sequence.chunks, sequence.span, removed, before, eol, splices);
    return splices;
}

std::vector<EngineSplice> moneyEdit(const EngineSave& save, std::int64_t money) {
    const std::string text = std::to_string(money);
    return {{save.money().span,
             text,
             {{EngineMeant::Kind::replace, save.money().node, {}, 0, scalarValue(text)}}}};
}

std::vector<EngineSplice> constructionEdit(const EngineSave& save,
                                           const std::function<int(int)>& daysOf) {
    std::vector<EngineSplice> splices;
    for (const EngineBase& base : save.bases()) {
        for (const EngineFacility& facility : base.facilities) {
            if (facility.buildTime < 1) continue;
            const int wanted = daysOf(static_cast<int>(
                std::min<std::int64_t>(facility.buildTime, std::numeric_limits<int>::max())));
            if (wanted == facility.buildTime) continue;
            const EngineMapEntry* entry = facility.fields.find("buildTime");
            if (entry == nullptr || !entry->value) continue;
            const std::string text = std::to_string(wanted);
            splices.push_back(
                {entry->value->span,
                 text,
                 {{EngineMeant::Kind::replace, entry->value->node, {}, 0, scalarValue(text)}}});
        }
    }
    return splices;
}

namespace {

// The column of `at` in its line.
std::size_t columnOf(std::string_view bytes, std::size_t at) {
    const std::size_t line = bytes.rfind('\n', at == 0 ? 0 : at - 1);
    return line == std::string_view::npos || at == 0 ? at : at - line - 1;
}

}  // namespace

std::optional<std::vector<EngineSplice>> newStoreEdit(
    const EngineSave& save, std::size_t baseIndex,
    const std::vector<std::pair<std::string, std::int64_t>>& counts) {
    const EngineBase& base = save.bases().at(baseIndex);
    const std::string& bytes = save.bytes();
    if (base.items) return std::nullopt;
    if (base.fields.flow || base.fields.entries.empty()) return std::nullopt;
    EngineFields fields;
    for (const auto& [ruleId, count] : counts) {
        if (count != 0) fields.emplace_back(ruleId, std::to_string(count));
    }
    if (fields.empty()) return std::vector<EngineSplice>{};
    std::sort(fields.begin(), fields.end());  // as the engine writes a store, by rule id
    const std::string eol = bytes.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    const std::string indent(columnOf(bytes, base.fields.entries.back().key.span.begin), ' ');
    std::string lines;
    for (const auto& [ruleId, count] : fields) {
        lines += eol + indent + "  " + ruleId + ": " + count;
    }
    EngineMeantValue value;
    value.kind = EngineMeantValue::Kind::fields;
    value.fields = fields;
    std::vector<EngineMeant> meant = {
        {EngineMeant::Kind::setKey, base.node, "items", 0, std::move(value)}};
    if (const EngineMapEntry* items = base.fields.find("items")) {
        // `items: ~` or `items:` alone: the null goes, the key stays where it is. Anything else
        // under the key (a list, a number) is no store this edit can write into.
        const std::string& null = items->value ? items->value->value : bytes;
        if (!items->value || !items->value->plain ||
            (null != "~" && null != "" && null != "null" && null != "Null" && null != "NULL")) {
            return std::nullopt;
        }
        const std::size_t end = std::max(items->value->span.end, items->key.span.end);
        const std::size_t colon = bytes.find(':', items->key.span.end);
        if (colon == std::string::npos || colon >= std::max(end, items->key.span.end + 1)) {
            return std::nullopt;
        }
        return std::vector<EngineSplice>{
            EngineSplice({colon + 1, std::max(end, colon + 1)}, lines, std::move(meant))};
    }
    // On lines of its own where the engine writes it, before `scientists`; else after the
    // base's last key.
    const EngineMapEntry* next = base.fields.find("scientists");
    const std::size_t at = next != nullptr ? next->chunk.begin : base.fields.span.end;
    const bool lineEnded = at > 0 && bytes[at - 1] == '\n';
    std::string text = (lineEnded ? "" : eol) + indent + "items:" + lines + (lineEnded ? eol : "");
    return std::vector<EngineSplice>{EngineSplice({at, at}, std::move(text), std::move(meant))};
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
