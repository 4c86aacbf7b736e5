#include "engine/engine_edits.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "quickedits/quick_edits.hpp"
#include "support/engine_save_checks.hpp"
#include "support/engine_save_writer.hpp"

namespace vantor {
namespace {

// The rule the main menu's construction edit hands in.
constexpr int oneDayLeft(int days) {
    return shortenedConstruction(days);
}

using test::changeAt;
using test::differsExactlyBy;
using test::engineSaveBytes;
using test::EngineSaveSample;
using test::EngineStyle;
using test::insertBefore;
using test::loadYamlDocuments;
using test::sampleEngineSave;
using test::TextChange;
using test::YamlNode;

using Variant = test::EngineVariant;
constexpr const auto& kVariants = test::kEngineVariants;
constexpr auto sampleOf = test::sampleWithModItem;

EngineSave opened(const std::string& bytes) {
    EngineSaveOpen open = EngineSave::open(bytes);
    if (!open.save) throw std::runtime_error("refused");
    return std::move(*open.save);
}

// The game document of `bytes` as libyaml reads it.
YamlNode gameOf(const std::string& bytes) {
    const std::vector<YamlNode> documents = loadYamlDocuments(bytes);
    EXPECT_EQ(documents.size(), 2U);
    return documents.size() == 2 ? documents[1] : YamlNode{};
}

std::vector<std::pair<std::string, std::string>> itemsOf(const YamlNode& game, std::size_t base) {
    std::vector<std::pair<std::string, std::string>> items;
    for (const auto& [id, count] : game["bases"].items.at(base)["items"].fields()) {
        items.emplace_back(id, count.scalar);
    }
    return items;
}

TEST(EngineEdits, MoneyChangesTheLastFundsEntryAlone) {
    for (const Variant& variant : kVariants) {
        SCOPED_TRACE(variant.name);
        const std::string original = engineSaveBytes(sampleOf(variant));
        const EngineSave save = opened(original);
        const std::string written = applySplices(original, moneyEdit(save, 500000000));
        EXPECT_TRUE(
            differsExactlyBy(original, written, {changeAt(original, "3987650", "500000000")}));
        const YamlNode game = gameOf(written);
        ASSERT_EQ(game["funds"].items.size(), 3U);
        EXPECT_EQ(game["funds"].items.at(0).scalar, "5000000");
        EXPECT_EQ(game["funds"].items.at(2).scalar, "500000000");
    }
}

TEST(EngineEdits, ConstructionSetsEveryBuildTimeOfTwoOrMoreToOne) {
    for (const Variant& variant : kVariants) {
        SCOPED_TRACE(variant.name);
        const std::string original = engineSaveBytes(sampleOf(variant));
        const std::string written =
            applySplices(original, constructionEdit(opened(original), oneDayLeft));
        // 5 and 17 in the first base, 2 in the second; 1 stays, and absent ones stay absent.
        EXPECT_TRUE(differsExactlyBy(original, written,
                                     {changeAt(original, "buildTime: 5", "buildTime: 1"),
                                      changeAt(original, "buildTime: 17", "buildTime: 1"),
                                      changeAt(original, "buildTime: 2", "buildTime: 1")}));
        const YamlNode game = gameOf(written);
        for (const YamlNode& base : game["bases"].items) {
            for (const YamlNode& facility : base["facilities"].items) {
                if (facility.has("buildTime")) {
                    EXPECT_EQ(facility["buildTime"].scalar, "1");
                }
            }
        }
        EXPECT_FALSE(game["bases"].items.at(0)["facilities"].items.at(0).has("buildTime"));
    }
}

TEST(EngineEdits, StoreReplacesInsertsInOrderAndRemoves) {
    for (const Variant& variant : kVariants) {
        SCOPED_TRACE(variant.name);
        const std::string original = engineSaveBytes(sampleOf(variant));
        const EngineSave save = opened(original);
        const std::optional<std::vector<EngineSplice>> splices =
            storeEdit(save, 0,
                      {{"STR_DART_POD", 25},
                       {"STR_GAUSS_RIFLE", 3},
                       {"STR_AQUA_PLASTICS", 2},
                       {"STR_MEDI_KIT", 0},
                       {"STR_ZRBITE", 350},       // unchanged
                       {"STR_HEAVY_GAUSS", 0}});  // absent and 0: nothing
        ASSERT_TRUE(splices);
        const std::string written = applySplices(original, *splices);
        const std::string eol = variant.eol();
        EXPECT_TRUE(differsExactlyBy(original, written,
                                     test::sampleStoreChanges(original, variant.extended(), eol)));
        const std::vector<std::pair<std::string, std::string>> counts = itemsOf(gameOf(written), 0);
        const std::vector<std::pair<std::string, std::string>> wanted =
            test::sampleStoreAfterwards();
        EXPECT_EQ(counts, wanted);
        EXPECT_EQ(opened(written).itemCount(0, "STR_GAUSS_RIFLE"), 3);
    }
}

TEST(EngineEdits, StoreAddsBeforeTheFirstAndAfterTheLastEntry) {
    for (const Variant& variant : kVariants) {
        SCOPED_TRACE(variant.name);
        const std::string original = engineSaveBytes(sampleOf(variant));
        const std::optional<std::vector<EngineSplice>> splices =
            storeEdit(opened(original), 1, {{"STR_SONIC_PISTOL", 2}, {"STR_AJAX_LAUNCHER", 1}});
        ASSERT_TRUE(splices);
        const std::string written = applySplices(original, *splices);
        const std::string eol = variant.eol();
        const std::size_t second = original.find("\"Pacific\"") != std::string::npos
                                       ? original.find("\"Pacific\"")
                                       : original.find("'Pacific'");
        if (variant.extended()) {
            EXPECT_TRUE(differsExactlyBy(
                original, written,
                {changeAt(original, "{STR_GAS_CANNON: 1}",
                          "{STR_AJAX_LAUNCHER: 1, STR_GAS_CANNON: 1, STR_SONIC_PISTOL: 2}",
                          second)}));
        } else {
            const std::string line = "      STR_GAS_CANNON: 1" + eol;
            EXPECT_TRUE(differsExactlyBy(original, written,
                                         {changeAt(original, line,
                                                   "      STR_AJAX_LAUNCHER: 1" + eol + line +
                                                       "      STR_SONIC_PISTOL: 2" + eol,
                                                   second)}));
        }
        const std::vector<std::pair<std::string, std::string>> wanted = {
            {"STR_AJAX_LAUNCHER", "1"}, {"STR_GAS_CANNON", "1"}, {"STR_SONIC_PISTOL", "2"}};
        EXPECT_EQ(itemsOf(gameOf(written), 1), wanted);
    }
}

TEST(EngineEdits, StoreEmptiedAndFilledAgain) {
    for (const Variant& variant : kVariants) {
        SCOPED_TRACE(variant.name);
        const std::string original = engineSaveBytes(sampleOf(variant));
        const std::string emptied =
            applySplices(original, *storeEdit(opened(original), 1, {{"STR_GAS_CANNON", 0}}));
        const std::string eol = variant.eol();
        const std::size_t second = original.find("Pacific");
        EXPECT_TRUE(differsExactlyBy(
            original, emptied,
            {variant.extended()
                 ? changeAt(original, "{STR_GAS_CANNON: 1}", "{}", second)
                 : changeAt(original, "items:" + eol + "      STR_GAS_CANNON: 1" + eol,
                            "items: {}" + eol, second)}));
        EXPECT_TRUE(itemsOf(gameOf(emptied), 1).empty());

        const std::string filled =
            applySplices(emptied, *storeEdit(opened(emptied), 1, {{"STR_ZRBITE", 5}}));
        EXPECT_TRUE(differsExactlyBy(
            emptied, filled,
            {changeAt(emptied, "items: {}", "items: {STR_ZRBITE: 5}", emptied.find("Pacific"))}));
        EXPECT_EQ(opened(filled).itemCount(1, "STR_ZRBITE"), 5);
    }
}

// The comments of a save's text: its number of `#` (the samples hold no other).
std::ptrdiff_t commentsIn(std::string_view text) {
    return std::count(text.begin(), text.end(), '#');
}

// A store edit of a table of cases: its name and the counts it sets.
struct StoreCountsCase {
    const char* name;
    std::vector<std::pair<std::string, std::int64_t>> counts;
};

// A flow map that goes on over lines with a comment after an entry (a hand edit): a new entry
// comes with the separator the map uses, but never with a copy of the comment in it.
TEST(EngineEdits, StoreCopiesNoCommentWithTheSeparator) {
    const StoreCountsCase cases[] = {
        {"among the entries", {{"STR_PLASTIC_AQUA_ARMOR", 1}}},
        {"before the first", {{"STR_AJAX_LAUNCHER", 2}}},
        {"after the last", {{"STR_ZRBITE_X", 3}}},
        {"one removed and one added", {{"STR_DART_POD", 0}, {"STR_GAUSS_RIFLE", 4}}},
    };
    for (const Variant& variant : kVariants) {
        for (const StoreCountsCase& c : cases) {
            SCOPED_TRACE(std::string(variant.name) + ": " + c.name);
            const std::string original = engineSaveBytes(test::sampleWithHostileForms(variant));
            const EngineSave save = opened(original);
            const std::optional<std::vector<EngineSplice>> splices = storeEdit(save, 0, c.counts);
            ASSERT_TRUE(splices);
            const std::optional<EngineSave> written = engineEditedSave(save, *splices);
            ASSERT_TRUE(written);
            EXPECT_EQ(commentsIn(written->bytes()), commentsIn(original));
            for (const auto& [id, count] : c.counts) {
                EXPECT_EQ(written->itemCount(0, id), count) << id;
            }
        }
    }
}

// Every entry of a flow map replaced or removed: a comment after its last entry stays.
TEST(EngineEdits, StoreKeepsACommentAfterTheLastEntryOfAFlowMap) {
    const StoreCountsCase cases[] = {
        {"its only entry removed", {{"STR_GAS_CANNON", 0}}},
        {"its only entry replaced by another", {{"STR_GAS_CANNON", 0}, {"STR_AJAX_LAUNCHER", 2}}},
        {"an entry added", {{"STR_ZRBITE", 5}}},
    };
    for (const Variant& variant : kVariants) {
        for (const bool comma : {false, true}) {
            for (const StoreCountsCase& c : cases) {
                SCOPED_TRACE(std::string(variant.name) + (comma ? ", a comma: " : ": ") + c.name);
                std::string original = engineSaveBytes(test::sampleWithModItem(variant));
                const std::size_t second = original.find("Pacific");
                const std::string items =
                    variant.extended() ? "items: {STR_GAS_CANNON: 1}"
                                       : "items:" + variant.eol() + "      STR_GAS_CANNON: 1";
                const std::size_t at = original.find(items, second);
                ASSERT_NE(at, std::string::npos);
                original.replace(at, items.size(),
                                 std::string("items: {STR_GAS_CANNON: 1") + (comma ? ", " : " ") +
                                     "# the last" + variant.eol() + "      }");
                const EngineSave save = opened(original);
                const std::optional<std::vector<EngineSplice>> splices =
                    storeEdit(save, 1, c.counts);
                ASSERT_TRUE(splices);
                const std::optional<EngineSave> written = engineEditedSave(save, *splices);
                ASSERT_TRUE(written) << applySplices(original, *splices);
                EXPECT_EQ(commentsIn(written->bytes()), commentsIn(original));
                for (const auto& [id, count] : c.counts) {
                    EXPECT_EQ(written->itemCount(1, id), count) << id;
                }
            }
        }
    }
}

// Every entry of a flow map replaced or removed: what follows the last entry (a separator, the
// line break before the bracket) stays where it was; only a separator with no entry before it
// goes, since `{, }` is no map.
TEST(EngineEdits, ReplacingEveryEntryOfAFlowMapKeepsWhatFollowsIt) {
    const struct {
        const char* name;
        const char* items;
        std::vector<std::pair<std::string, std::int64_t>> counts;
        const char* expected;
    } cases[] = {
        {"one line",
         "{STR_GAS_CANNON: 1}",
         {{"STR_GAS_CANNON", 0}, {"STR_ZRBITE", 2}},
         "{STR_ZRBITE: 2}"},
        {"a separator after the last",
         "{STR_GAS_CANNON: 1, }",
         {{"STR_GAS_CANNON", 0}, {"STR_ZRBITE", 2}},
         "{STR_ZRBITE: 2, }"},
        {"the bracket on a line of its own",
         "{\n      STR_GAS_CANNON: 1\n    }",
         {{"STR_GAS_CANNON", 0}, {"STR_ZRBITE", 2}},
         "{\n      STR_ZRBITE: 2\n    }"},
        {"every entry removed, a separator after the last",
         "{STR_GAS_CANNON: 1, }",
         {{"STR_GAS_CANNON", 0}},
         "{ }"},
        {"every entry removed, the bracket on a line of its own",
         "{\n      STR_GAS_CANNON: 1,\n    }",
         {{"STR_GAS_CANNON", 0}},
         "{\n    }"},
        {"every entry removed, lines ending in CR LF",
         "{ # the store\r\n      STR_GAS_CANNON: 1\r\n    }",
         {{"STR_GAS_CANNON", 0}},
         "{ # the store\r\n    }"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string start =
            "name: a\ntime: {second: 1}\nmods: [xcom2]\n---\nfunds: [1]\nbases:\n  - name: b\n"
            "    items: ";
        const std::string original = start + c.items + "\n    lon: 1\n";
        const EngineSave save = opened(original);
        const std::optional<std::vector<EngineSplice>> splices = storeEdit(save, 0, c.counts);
        ASSERT_TRUE(splices);
        EXPECT_EQ(applySplices(original, *splices), start + c.expected + "\n    lon: 1\n");
        EXPECT_TRUE(engineEditedSave(save, *splices));
    }
}

// The last line of a file without a line ending: a new line after it gets one before it.
TEST(EngineEdits, InsertsAfterALastLineWithoutLineEnding) {
    const std::string original =
        "name: a\ntime: {second: 1}\nmods: [xcom2]\n---\nfunds: [1]\nbases:\n  - name: b\n"
        "    items:\n      STR_AJAX_LAUNCHER: 1";
    const std::string written =
        applySplices(original, *storeEdit(opened(original), 0, {{"STR_ZRBITE", 4}}));
    EXPECT_EQ(written, original + "\n      STR_ZRBITE: 4");
}

// The soldier editor's edits go through the same map edit: currentStats and the soldier's own
// keys (recovery, absent when 0).
TEST(EngineEdits, MapEditOfSoldierKeys) {
    for (const Variant& variant : kVariants) {
        SCOPED_TRACE(variant.name);
        const std::string original = engineSaveBytes(sampleOf(variant));
        const EngineSave save = opened(original);
        const EngineSoldier& ana = save.bases()[0].soldiers[1];
        std::vector<EngineSplice> splices =
            mapEdit(original, *ana.currentStats, {{"bravery", "70"}, {"tu", "80"}});
        for (EngineSplice& splice : mapEdit(original, ana.fields, {{"recovery", std::nullopt}})) {
            splices.push_back(std::move(splice));
        }
        const std::string written = applySplices(original, splices);
        const std::size_t at = original.find("Ana O");
        const std::size_t current = original.find("currentStats", at);
        const std::string eol = variant.eol();
        EXPECT_TRUE(differsExactlyBy(original, written,
                                     {changeAt(original, "tu: 57", "tu: 80", current),
                                      changeAt(original, "bravery: 30", "bravery: 70", current),
                                      changeAt(original, "        recovery: 4" + eol, "", at)}));
        const YamlNode soldier = gameOf(written)["bases"].items.at(0)["soldiers"].items.at(1);
        EXPECT_EQ(soldier["currentStats"]["bravery"].scalar, "70");
        EXPECT_EQ(soldier["initialStats"]["bravery"].scalar, "30");
        EXPECT_FALSE(soldier.has("recovery"));
    }
}

// Removals and insertions side by side: in a flow map each removed entry takes one separator
// with it; in a block map its line.
TEST(EngineEdits, MapEditCombinations) {
    struct Case {
        std::vector<EngineMapChange> changes;
        std::string flow;  // the flow map afterwards
    };
    const std::optional<std::string> gone;
    const std::vector<Case> cases = {
        {{{"A", gone}}, "{B: 2,C: 3,D: 4}"},
        {{{"D", gone}}, "{A: 1,B: 2,C: 3}"},
        {{{"C", gone}, {"D", gone}}, "{A: 1,B: 2}"},
        {{{"B", gone}, {"C", gone}}, "{A: 1,D: 4}"},
        {{{"A", gone}, {"B", gone}, {"C", gone}, {"D", gone}}, "{}"},
        {{{"C", gone}, {"D", gone}, {"CC", "9"}}, "{A: 1,B: 2,CC: 9}"},
        {{{"B", gone}, {"C", gone}, {"BB", "9"}}, "{A: 1,BB: 9,D: 4}"},
        {{{"A", gone}, {"0", "9"}}, "{\"0\": 9,B: 2,C: 3,D: 4}"},  // a number's key quoted
        {{{"null", "9"}, {"Yes", "8"}}, "{A: 1,B: 2,C: 3,D: 4,\"Yes\": 8,\"null\": 9}"},
        {{{"E", "9"}, {"B", "7"}}, "{A: 1,B: 7,C: 3,D: 4,E: 9}"},
        {{{"A", gone}, {"B", gone}, {"C", gone}, {"D", gone}, {"E", "9"}}, "{E: 9}"},
    };
    const std::string header = "name: a\ntime: {second: 1}\nmods: [xcom2]\n---\nfunds: [1]\n";
    for (const Case& test : cases) {
        SCOPED_TRACE(test.flow);
        const std::string flow = header + "bases:\n  - items: {A: 1,B: 2,C: 3,D: 4}\n    name: b\n";
        const EngineSave flowSave = opened(flow);
        const std::string flowWritten =
            applySplices(flow, mapEdit(flow, *flowSave.bases()[0].items, test.changes));
        EXPECT_EQ(flowWritten, header + "bases:\n  - items: " + test.flow + "\n    name: b\n");

        const std::string block =
            header +
            "bases:\n  - items:\n      A: 1\n      B: 2\n      C: 3\n      D: 4\n    name: b\n";
        const EngineSave blockSave = opened(block);
        const std::string blockWritten =
            applySplices(block, mapEdit(block, *blockSave.bases()[0].items, test.changes));
        // The same entries as the flow map's, and the rest of the file as it was.
        std::vector<std::pair<std::string, std::string>> flowItems =
            itemsOf(gameOf(flowWritten), 0);
        EXPECT_EQ(itemsOf(gameOf(blockWritten), 0), flowItems);
        EXPECT_TRUE(blockWritten.ends_with("\n    name: b\n"));
        EXPECT_TRUE(blockWritten.starts_with(header + "bases:\n  - items:"));
    }
}

// The soldier's own map begins on its list entry's line: a new key never goes before the dash.
TEST(EngineEdits, NewKeyOfAListEntrysMapStaysInTheEntry) {
    for (const Variant& variant : kVariants) {
        SCOPED_TRACE(variant.name);
        const std::string original = engineSaveBytes(sampleOf(variant));
        const EngineSave save = opened(original);
        const EngineSoldier& kenji = save.bases()[1].soldiers[0];
        const std::string written =
            applySplices(original, mapEdit(original, kenji.fields, {{"recovery", "3"}}));
        const std::string line = "        id: 3" + variant.eol();
        EXPECT_TRUE(differsExactlyBy(
            original, written,
            {changeAt(original, line, "        recovery: 3" + variant.eol() + line)}));
        const YamlNode soldier = gameOf(written)["bases"].items.at(1)["soldiers"].items.at(0);
        EXPECT_EQ(soldier["recovery"].scalar, "3");
        EXPECT_EQ(soldier["type"].scalar, "XCOM");
        EXPECT_THROW((void)mapEdit(original, kenji.fields, {{"type", std::nullopt}}),
                     std::invalid_argument);
    }
}

// A base's layout rewritten: entries kept byte for byte (the extended engine's keys with
// them), removed ones gone, new ones in the engine's form.
TEST(EngineEdits, FacilityListRemovesAndAddsEntries) {
    for (const Variant& variant : kVariants) {
        SCOPED_TRACE(variant.name);
        const std::string original = engineSaveBytes(sampleOf(variant));
        const EngineSave save = opened(original);
        const std::string written = applySplices(
            original,
            sequenceEdit(original, save.bases().at(0).facilityList, {1},
                         {{{"type", "STR_MC_LAB"}, {"x", "5"}, {"y", "5"}, {"buildTime", "3"}}}));
        const std::string eol = variant.eol();
        const std::string extra =
            variant.extended() ? "        ammo: 0" + eol + "        disabled: false" + eol : "";
        const std::string quarters = "      - type: STR_LIVING_QUARTERS" + eol + "        x: 3" +
                                     eol + "        y: 2" + eol + extra;
        const std::string sonar = "      - type: STR_STANDARD_SONAR" + eol + "        x: 5" + eol +
                                  "        y: 0" + eol + "        buildTime: 1" + eol + extra;
        EXPECT_TRUE(differsExactlyBy(
            original, written,
            {changeAt(original, quarters, ""),
             changeAt(original, sonar,
                      sonar + "      - type: STR_MC_LAB" + eol + "        x: 5" + eol +
                          "        y: 5" + eol + "        buildTime: 3" + eol)}));
        const YamlNode facilities = gameOf(written)["bases"].items.at(0)["facilities"];
        ASSERT_EQ(facilities.items.size(), 6U);
        EXPECT_EQ(facilities.items.at(0)["type"].scalar, "STR_AIR_LOCK");
        EXPECT_EQ(facilities.items.at(1)["type"].scalar, "STR_GENERAL_STORES");
        EXPECT_EQ(facilities.items.at(5)["type"].scalar, "STR_MC_LAB");
        EXPECT_EQ(facilities.items.at(5)["buildTime"].scalar, "3");

        const std::string emptied = applySplices(
            original, sequenceEdit(original, save.bases().at(1).facilityList, {0, 1}, {}));
        EXPECT_TRUE(gameOf(emptied)["bases"].items.at(1)["facilities"].items.empty());
        EXPECT_NE(emptied.find("    facilities: []" + eol + "    soldiers:"), std::string::npos);
    }
}

TEST(EngineEdits, FlowListRemovesAndAddsEntries) {
    const std::string header = "name: a\ntime: {second: 1}\nmods: [xcom2]\n---\nfunds: [1]\n";
    const std::string original =
        header +
        "bases:\n  - facilities: [{type: A, x: 0, y: 0}, {type: B, x: 1, y: 0, ammo: 2}]\n";
    const EngineSave save = opened(original);
    const std::string written =
        applySplices(original, sequenceEdit(original, save.bases().at(0).facilityList, {0},
                                            {{{"type", "C"}, {"x", "2"}, {"y", "2"}}}));
    EXPECT_EQ(written, header +
                           "bases:\n  - facilities: [{type: B, x: 1, y: 0, ammo: 2}, "
                           "{type: C, x: 2, y: 2}]\n");
    EXPECT_THROW((void)sequenceEdit(original, save.bases().at(0).facilityList, {2}, {}),
                 std::out_of_range);
}

// A splice of `original` that replaces the first `text` after byte `from`, meaning nothing.
EngineSplice bareSplice(std::string_view original, std::string_view text, std::string by,
                        std::size_t from = 0) {
    const std::size_t at = original.find(text, from);
    if (at == std::string_view::npos) throw std::runtime_error("no such text");
    return {{at, at + text.size()}, std::move(by)};
}

EngineMeant replacedBy(const EngineScalar& scalar, std::string text) {
    EngineMeant meant;
    meant.node = scalar.node;
    meant.value.text = std::move(text);
    return meant;
}

// The check of a write: the new text read back holds exactly the changes the splices mean, or
// the edit is refused. Each case is one kind of splice that a fault of the splicing would make.
TEST(EngineEditedSave, HoldsTheNewTextToExactlyTheChangesMeant) {
    using Splices = std::vector<EngineSplice>;
    struct Case {
        const char* name;
        std::function<Splices(const EngineSave&, const std::string&)> splices;
        bool holds;
    };
    const std::vector<std::pair<std::string, std::int64_t>> store = {{"STR_DART_POD", 25},
                                                                     {"STR_MEDI_KIT", 0}};
    const std::vector<Case> cases = {
        {"the money edit",
         [](const EngineSave& save, const std::string&) { return moneyEdit(save, 500000000); },
         true},
        {"other digits than meant",
         [](const EngineSave& save, const std::string&) {
             Splices splices = moneyEdit(save, 500000000);
             splices[0].text = "500000001";
             return splices;
         },
         false},
        {"a change that means nothing",
         [](const EngineSave&, const std::string& bytes) {
             return Splices{bareSplice(bytes, "3987650", "1")};
         },
         false},
        {"a meaning without its change",
         [](const EngineSave& save, const std::string&) {
             return Splices{{{0, 0}, "", {replacedBy(save.money(), "1")}}};
         },
         false},
        {"a number quoted",
         [](const EngineSave& save, const std::string&) {
             Splices splices = moneyEdit(save, 1);
             splices[0].text = "\"1\"";
             return splices;
         },
         false},
        {"a text no longer YAML",
         [](const EngineSave& save, const std::string&) {
             return Splices{{save.money().span, "[", {replacedBy(save.money(), "[")}}};
         },
         false},
        {"the store edit",
         [&](const EngineSave& save, const std::string&) { return *storeEdit(save, 0, store); },
         true},
        {"a line lost beside it",
         [&](const EngineSave& save, const std::string& bytes) {
             Splices splices = *storeEdit(save, 0, store);
             const std::size_t at = bytes.find("    scientists: 10");
             splices.push_back({{at, bytes.find('\n', at) + 1}, ""});
             return splices;
         },
         false},
        {"a key gained beside it",
         [&](const EngineSave& save, const std::string& bytes) {
             Splices splices = *storeEdit(save, 0, store);
             const std::size_t at = bytes.find("    scientists: 10");
             splices.push_back({{at, at}, "    doctors: 2\n"});
             return splices;
         },
         false},
        {"another count changed with it",
         [&](const EngineSave& save, const std::string& bytes) {
             Splices splices = *storeEdit(save, 0, {{"STR_DART_POD", 25}});
             splices.push_back(bareSplice(bytes, "350", "351", bytes.find("STR_ZRBITE")));
             return splices;
         },
         false},
        {"the facility list's edit",
         [](const EngineSave& save, const std::string& bytes) {
             return sequenceEdit(bytes, save.bases()[0].facilityList, {0},
                                 {{{"type", "STR_AIR_LOCK"}, {"x", "1"}, {"y", "2"}}});
         },
         true},
        {"the list's new entry otherwise",
         [](const EngineSave& save, const std::string& bytes) {
             Splices splices = sequenceEdit(bytes, save.bases()[0].facilityList, {},
                                            {{{"type", "STR_AIR_LOCK"}, {"x", "1"}}});
             for (EngineSplice& splice : splices) {
                 const std::size_t x = splice.text.find("x: 1");
                 if (x != std::string::npos) splice.text.replace(x, 4, "x: 2");
             }
             return splices;
         },
         false},
        {"a key meant for a list",
         [](const EngineSave& save, const std::string&) {
             EngineMeant meant;
             meant.kind = EngineMeant::Kind::setKey;
             meant.node = save.bases()[0].facilityList.node;
             meant.key = "type";
             meant.value.text = "STR_AIR_LOCK";
             return Splices{{{0, 0}, "", {meant}}};
         },
         false},
        {"an entry moved",
         [](const EngineSave& save, const std::string& bytes) {
             const ByteSpan first = save.bases()[0].facilityList.chunks[0];
             const ByteSpan second = save.bases()[0].facilityList.chunks[1];
             return Splices{{first, std::string(bytes.substr(second.begin, second.size()))},
                            {second, std::string(bytes.substr(first.begin, first.size()))}};
         },
         false},
    };
    for (const Variant& variant : kVariants) {
        SCOPED_TRACE(variant.name);
        if (variant.crlf) continue;  // the cases splice LF lines
        const std::string original = engineSaveBytes(sampleOf(variant));
        const EngineSave save = opened(original);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const Splices splices = c.splices(save, original);
            const std::optional<EngineSave> edited = engineEditedSave(save, splices);
            EXPECT_EQ(edited.has_value(), c.holds);
            if (edited) {
                EXPECT_EQ(edited->bytes(), applySplices(original, splices));
            }
        }
    }
}

TEST(EngineEdits, OverlappingSplicesAreACallersFault) {
    EXPECT_THROW((void)applySplices("abcdef", {{{1, 3}, "x"}, {{2, 4}, "y"}}),
                 std::invalid_argument);
    EXPECT_THROW((void)applySplices("abc", {{{2, 9}, "x"}}), std::invalid_argument);
    EXPECT_EQ(applySplices("abcdef", {{{4, 6}, "XY"}, {{1, 1}, "+"}, {{1, 2}, "B"}}), "a+BcdXY");
}

}  // namespace
}  // namespace vantor
