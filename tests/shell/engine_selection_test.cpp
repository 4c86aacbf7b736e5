#include "shell/engine_selection.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "console/keys.hpp"
#include "console/scripted_terminal.hpp"
#include "engine/engine_save.hpp"
#include "shell/engine_catalog.hpp"
#include "support/engine_save_folder.hpp"
#include "support/file_double.hpp"
#include "support/file_faults.hpp"
#include "support/file_tree.hpp"
#include "support/golden_screen.hpp"
#include "support/interfaces.hpp"
#include "support/screen_text.hpp"

namespace vantor {
namespace {

namespace fs = std::filesystem;
using test::datedEngineSave;
using test::EngineSaveFolder;
using test::EngineSaveSample;

std::vector<std::string> fileNamesOf(const std::vector<EngineCatalogEntry>& saves) {
    std::vector<std::string> names;
    for (const EngineCatalogEntry& save : saves) names.push_back(save.fileName);
    return names;
}

// The selection run on a folder of saves with scripted keys.
struct EngineSelection {
    EngineSaveFolder saves;
    ScriptedTerminal keys;
    TextConsole console{keys};
    std::vector<EngineCatalogEntry> catalog;
    bool returned = false;
    bool chosen = false;
    std::size_t page = 0;
    std::function<void()> afterTheList;  // what another program does while the list is shown

    void run(Language language = Language::german) {
        SaveFolder folder(saves.path());
        catalog = scanEngineSaves(folder);
        if (afterTheList) afterTheList();
        try {
            const Interface& ui =
                language == Language::english ? test::englishUi() : test::germanUi();
            chosen = chooseEngineSave(console, ui.texts, folder, catalog, page).savegame != nullptr;
            returned = true;
        } catch (const ScriptEnded&) {
        }
    }
    std::string text(int row, int column, int length) const {
        return test::textAt(console.screen(), row, column, length);
    }
};

TEST(EngineCatalog, NewestFirstByTheHeadersTimeUnreadableFilesLast) {
    EngineSaveFolder saves;
    // File names in another order than the times, so that only the header's time sorts them.
    saves.writeSave("a.sav", datedEngineSave("March 3", 3));
    saves.writeSave("b.sav", datedEngineSave("March 20", 20));
    saves.writeSave("c.sav", datedEngineSave("March 20 later", 20, 30));
    EngineSaveSample nextYear = datedEngineSave("Next year", 1);
    nextYear.year = 2041;
    saves.writeSave("d.sav", nextYear);
    saves.write("broken.sav", "not: [a save\n");
    saves.write("aa.sav", std::string("\0\1\2binary", 9));
    saves.writeSave("same.sav", datedEngineSave("March 3 too", 3));
    SaveFolder folder(saves.path());
    const std::vector<EngineCatalogEntry> catalog = scanEngineSaves(folder);
    EXPECT_EQ(fileNamesOf(catalog), (std::vector<std::string>{"d.sav", "c.sav", "b.sav", "a.sav",
                                                              "same.sav", "aa.sav", "broken.sav"}));
    EXPECT_EQ(catalog.front().header.name, "Next year");
    EXPECT_TRUE(catalog[5].isUnreadable());
    EXPECT_EQ(catalog[5].refusal(), EngineRefusal::notText);
}

TEST(EngineCatalog, ReadsOnlyTheHeader) {
    EngineSaveFolder saves;
    // The game document of a real save would be megabytes; here it is cut off after its
    // first key. Only the header is read, so the save is listed as readable, with its name.
    const std::string whole = test::engineSaveBytes(datedEngineSave("Cut game", 5));
    const std::size_t game = whole.find("\n---\n") + 5;
    saves.write("cut.sav", whole.substr(0, game) + "funds: [1, 2, \"unclosed\n");
    // A header longer than the first read (many mods) is still found.
    EngineSaveSample manyMods = datedEngineSave("Many mods", 6);
    for (int i = 0; i < 300; ++i) manyMods.mods.push_back("mod" + std::to_string(i) + " ver: 1.0");
    saves.writeSave("mods.sav", manyMods);
    SaveFolder folder(saves.path());
    const std::vector<EngineCatalogEntry> catalog = scanEngineSaves(folder);
    ASSERT_EQ(catalog.size(), 2u);
    EXPECT_EQ(catalog[0].header.name, "Many mods");
    EXPECT_EQ(catalog[0].refusal(), EngineRefusal::none);
    EXPECT_EQ(catalog[1].header.name, "Cut game");
    EXPECT_EQ(catalog[1].refusal(), EngineRefusal::none);
}

// A header longer than the list reads at first (a title of 70,000 characters) is read on as
// the open reads it: listed as the open takes it, or refused with the open's reason.
TEST(EngineCatalog, AHeaderPastTheFirstBytesReadsAsAtTheOpen) {
    const std::string longTitle(70000, 'X');
    EngineSaveSample sample = datedEngineSave(longTitle, 7);
    const std::string whole = test::engineSaveBytes(sample);
    const std::size_t headerEnd = whole.find("\n---\n");
    ASSERT_GT(headerEnd, kEngineHeaderMaxBytes);
    struct Case {
        const char* name;
        std::string bytes;
        EngineRefusal refusal;
    };
    const Case cases[] = {
        {"the whole save", whole, EngineRefusal::none},
        {"cut inside the title, past the first bytes", whole.substr(0, kEngineHeaderMaxBytes + 100),
         EngineRefusal::truncated},
        {"a header alone", whole.substr(0, headerEnd + 1), EngineRefusal::documentCount},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineSaveFolder saves;
        saves.write("long.sav", c.bytes);
        SaveFolder folder(saves.path());
        const std::vector<EngineCatalogEntry> catalog = scanEngineSaves(folder);
        ASSERT_EQ(catalog.size(), 1u);
        EXPECT_EQ(catalog[0].refusal(), c.refusal);
        const EngineSaveOpen open = EngineSave::open(c.bytes);
        EXPECT_EQ(open.refusal, c.refusal);
        if (c.refusal == EngineRefusal::none) {
            EXPECT_EQ(catalog[0].header.name, longTitle);
            ASSERT_TRUE(open.save);
            EXPECT_EQ(open.save->header().name, longTitle);
        }
    }
}

TEST(EngineSelectionScreen, ShowsTheNamesInTheFrameWithTheirMarks) {
    EngineSelection s;
    s.saves.writeSave("campaign.sav", datedEngineSave("Zweite Kampagne – Ärger im Golf", 9));
    s.saves.writeSave("_autogeo_.asav", datedEngineSave("Autosave Geoscape", 8));
    s.saves.writeSave("_quick_.asav", datedEngineSave("Quick", 7));
    EngineSaveSample battle = datedEngineSave("Kampf bei T'leth", 6);
    battle.battle = true;
    s.saves.writeSave("_autobattle_.asav", battle);
    EngineSaveSample other = datedEngineSave("Das andere Spiel", 5);
    other.mods = {"xcom1 ver: 1.0"};
    s.saves.writeSave("ufo.sav", other);
    EngineSaveSample longName = datedEngineSave(std::string(60, 'L'), 4);
    s.saves.writeSave("long.sav", longName);
    // A save named in the game's own way has an empty title; it shows its file name.
    EngineSaveSample untitled = datedEngineSave("", 3);
    untitled.year = 2041;
    s.saves.writeSave("Kampagne Atlantik.sav", untitled);
    s.saves.write("garbage.sav", "just: text\n");
    s.run();
    ASSERT_FALSE(s.returned);
    // Each title beside the game's date, right-aligned one blank before the frame; the marks
    // keep their room and the title is cut to fit.
    EXPECT_EQ(s.text(4, 8, 50), "║  1  = Kampagne Atlantik.sav         03.03.2041 ║");
    EXPECT_EQ(s.text(5, 8, 50), "║  2  = Zweite Kampagne ? Ärger im Go 09.03.2040 ║");
    EXPECT_EQ(s.text(6, 16, 40), "Autosave Geoscape (Auto)      08.03.2040");
    EXPECT_EQ(s.text(7, 16, 40), "Quick (Schnell)               07.03.2040");
    EXPECT_EQ(s.text(8, 16, 40), "Kampf bei T'le (Auto) (Kampf) 06.03.2040");
    EXPECT_EQ(s.text(9, 16, 40), "Das andere Sp (anderes Spiel) 05.03.2040");
    EXPECT_EQ(s.text(10, 16, 42), std::string(29, 'L') + " 04.03.2040 ║");
    // An unreadable file has no date: its name and mark as before.
    EXPECT_EQ(s.text(11, 16, 30), "garbage.sav (unlesbar)        ");
    EXPECT_EQ(s.text(12, 8, 10), "║         ");          // no number where there is no save
    EXPECT_EQ(s.text(15, 1, 40), std::string(40, ' '));  // one page: no page line
    const std::string diff = test::goldenScreenDiff(s.console.screen(), "engine_selection.de");
    EXPECT_TRUE(diff.empty()) << diff;
}

TEST(EngineSelectionScreen, PagesOfTenNumberedOneToTen) {
    EngineSelection s;
    for (int day = 1; day <= 23; ++day) {
        s.saves.writeSave("day" + std::to_string(day) + ".sav",
                          datedEngineSave("Tag " + std::to_string(day), day));
    }
    s.keys.pressExtended(keys::kPageUp);    // on the first page: a beep
    s.keys.pressExtended(keys::kPageDown);  // page 2: days 13 to 4
    s.keys.enter("11");                     // no save 11 on a page: a beep
    s.keys.pressExtended(keys::kPageDown);  // page 3: days 3 to 1
    s.keys.enter("4");                      // only 3 on the last page: a beep
    s.keys.pressExtended(keys::kPageDown);  // no page 4: a beep
    s.run(Language::english);
    EXPECT_EQ(s.keys.beeps(), 4);
    EXPECT_EQ(s.page, 2u);
    EXPECT_EQ(s.text(4, 10, 12), " 1  = Tag 3 ");
    EXPECT_EQ(s.text(6, 10, 12), " 3  = Tag 1 ");
    EXPECT_EQ(s.text(7, 10, 12), "            ");
    EXPECT_EQ(s.text(15, 9, 41), "Page 3/3  -  Page Up / Page Down turns   ");
}

TEST(EngineSelectionScreen, RefusedSavesSayWhyAndWriteNothing) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string firstLine;
        std::string why;
    };
    EngineSaveSample battle = datedEngineSave("Battle", 5);
    battle.battle = true;
    EngineSaveSample other = datedEngineSave("Other", 5);
    other.mods = {"xcom1 ver: 1.0", "extra ver: 2"};
    const std::string good = test::engineSaveBytes(datedEngineSave("Good", 5));
    const Case cases[] = {
        {"battle", test::engineSaveBytes(battle), "This savegame was saved in a battle.",
         "The battle keeps the soldiers twice; save on the Geoscape first."},
        {"other ruleset", test::engineSaveBytes(other),
         "This savegame belongs to another game (no xcom2).",
         "Vantor edits Terror from the Deep only."},
        {"anchor", "name: &a x\ntime: *a\n---\nfunds: [1]\n", "The file x.sav cannot be read:",
         "It holds a YAML anchor (&), which the engine never writes."},
        {"one document", good.substr(0, good.find("\n---\n") + 1),
         "The file x.sav cannot be read:", "It does not hold exactly two parts (header and game)."},
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0", 10),
         "The file x.sav cannot be read:", "It is no text as the engine writes it."},
        // The header reads well; the stand-in (or the real save) refuses the whole file.
        {"refused when opened", good.substr(0, good.size() / 2),
         "The file x.sav cannot be read:", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineSelection s;
        s.saves.write("x.sav", c.bytes);
        const auto before = test::fileTree(s.saves.path());
        s.keys.enter("1");
        s.run(Language::english);
        ASSERT_FALSE(s.returned);
        EXPECT_EQ(s.text(18, 8, static_cast<int>(c.firstLine.size())), c.firstLine);
        if (!c.why.empty()) {
            EXPECT_EQ(s.text(19, 8, static_cast<int>(c.why.size())), c.why);
        }
        EXPECT_EQ(s.text(21, 8, 39), "Nothing has been changed. (press SPACE)");
        EXPECT_EQ(test::fileTree(s.saves.path()), before);
    }
}

// The save chosen is no longer what the list read: gone, a link in its place, or held by a
// restore of another copy of the program. Each is refused on the screen, nothing is written,
// and after SPACE the list stays for another choice.
TEST(EngineSelectionScreen, ASaveChangedSinceTheListIsRefusedAndTheListStays) {
    std::optional<test::FileDouble> calls;
    const struct {
        const char* name;
        std::function<void(const fs::path&)> change;
        std::string firstLine;
        std::string why;
    } cases[] = {
        {"gone", [](const fs::path& folder) { fs::remove(folder / "x.sav"); },
         "The file x.sav cannot be read:", "It cannot be read."},
        {"a link in its place",
         [](const fs::path& folder) {
             fs::rename(folder / "x.sav", folder / "elsewhere");
             test::symlinkOrNotMade(folder / "elsewhere", folder / "x.sav");
         },
         "The file x.sav cannot be read:", "It cannot be read."},
        {"held by a restore",
         [&](const fs::path&) {
             calls.emplace();
             calls->fail("lockFile", "x.sav", EWOULDBLOCK);
         },
         "x.sav is in use by another program (press SPACE)", ""},
    };
    test::SkippedCases skipped;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Once to the refusal, once on to the other save (the second of the list, the older).
        for (const bool onToTheOther : {false, true}) {
            EngineSelection s;
            s.saves.writeSave("x.sav", datedEngineSave("Chosen", 5));
            s.saves.writeSave("y.sav", datedEngineSave("Other", 4));
            std::map<std::string, std::string> before;
            s.afterTheList = [&] {
                c.change(s.saves.path());
                before = test::fileTree(s.saves.path());
            };
            s.keys.enter("1");
            if (onToTheOther) s.keys.press(" ").enter("2");
            const bool made = skipped.made(c.name, [&] { s.run(Language::english); });
            calls.reset();
            if (!made) break;
            EXPECT_EQ(test::fileTree(s.saves.path()), before);
            if (onToTheOther) {
                EXPECT_TRUE(s.returned && s.chosen);
                continue;
            }
            ASSERT_FALSE(s.returned);
            EXPECT_EQ(s.text(18, 8, static_cast<int>(c.firstLine.size())), c.firstLine);
            if (!c.why.empty()) {
                EXPECT_EQ(s.text(19, 8, static_cast<int>(c.why.size())), c.why);
            }
        }
    }
    if (!skipped.empty()) GTEST_SKIP() << skipped.text();
}

TEST(EngineSelectionScreen, SpaceGoesBackToTheListAndZeroEnds) {
    EngineSelection s;
    EngineSaveSample battle = datedEngineSave("Battle", 5);
    battle.battle = true;
    s.saves.writeSave("b.sav", battle);
    s.keys.enter("1").type("x").press(" ").enter("0");
    s.run();
    EXPECT_TRUE(s.returned);
    EXPECT_FALSE(s.chosen);
    EXPECT_EQ(s.text(18, 8, 10), std::string(10, ' '));  // the list drawn anew
}

TEST(EngineSelectionScreen, AnEmptyFolderSaysSo) {
    EngineSelection s;
    s.run();
    EXPECT_EQ(s.text(4, 10, 34), "Keine Spielstände in diesem Ordner");
}

}  // namespace
}  // namespace vantor
