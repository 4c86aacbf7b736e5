#include "fuzz/fuzz_run.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "console/keys.hpp"
#include "fuzz/fuzz_case.hpp"
#include "fuzz/seeds.hpp"

namespace vantor::fuzz {
namespace {

namespace fs = std::filesystem;

std::span<const std::uint8_t> asBytes(const std::string& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FuzzCase, EveryKindOfKeyAndShapeComesBackFromItsBytes) {
    FuzzCase c;
    c.slot = 10;
    c.files = {FileShape{FileShape::Kind::missing, 0}, FileShape{FileShape::Kind::cut, 0xBEEF},
               FileShape{FileShape::Kind::extended, 1, true},
               FileShape{FileShape::Kind::asBuilt, 7}};
    c.files[2].under = FileShape::Under::folder;
    c.files[3].under = FileShape::Under::linkToNextSavegame;
    c.patches = {{FileId::soldier, 0x1234, 0x9B}, {FileId::saveInfo, 2, 0}};
    c.otherWrites = {{FileId::base, OtherWrite::Kind::cut, 0x0102, 0, 0},
                     {FileId::soldier, OtherWrite::Kind::replaced, 7, 0x88, 3},
                     {FileId::money, OtherWrite::Kind::inPlace, 1, 2, 3},
                     {FileId::base, OtherWrite::Kind::inPlace, 9, 9, 11}};
    c.keys = {"",
              "7",
              std::string(1, keys::kEscape),
              std::string(1, '\0'),    // a character 0, not an idle poll
              std::string(1, '\x84'),  // a character in the range of the arrow bytes
              std::string(1, '\x87'),  // the escape byte of the encoding itself
              std::string(1, '\x88'),  // the byte of another program's write
              std::string(1, '\xFF'),
              keys::extended(keys::kUp),
              keys::extended(keys::kPageDown),
              keys::extended(0x47),  // a key without a character beyond the six
              keys::extended(0)};
    EXPECT_EQ(decodeFuzzCase(asBytes(encodeFuzzCase(c))), c);
}

TEST(FuzzCase, TheFirstBytesTopBitChoosesEnglish) {
    for (const Language language : {Language::german, Language::english}) {
        for (const int slot : {1, 7, 10}) {
            FuzzCase c;
            c.slot = slot;
            c.language = language;
            c.keys = {"8", "l", "Y"};
            const std::string bytes = encodeFuzzCase(c);
            EXPECT_EQ((static_cast<unsigned char>(bytes.at(0)) & 0x80) != 0,
                      language == Language::english);
            EXPECT_EQ(decodeFuzzCase(asBytes(bytes)), c) << "slot " << slot;
        }
    }
    // Every slot in both languages, from the one byte.
    EXPECT_EQ(decodeFuzzCase(asBytes("\x85")).slot, 4);
    EXPECT_EQ(decodeFuzzCase(asBytes("\x85")).language, Language::english);
    EXPECT_EQ(decodeFuzzCase(asBytes("\x7F")).slot, 8);
    EXPECT_EQ(decodeFuzzCase(asBytes("\x7F")).language, Language::german);
}

TEST(FuzzCase, AnyBytesDecodeWithinTheLimits) {
    struct Input {
        const char* name;
        std::string bytes;
    };
    const Input inputs[] = {
        {"empty", ""},
        {"one byte", "\x05"},
        {"all ones", std::string(5000, '\xFF')},
        {"only escape bytes", std::string(3000, '\x86')},
        {"patch count at its largest", std::string(13, '\0') + '\x40'},
    };
    for (const Input& in : inputs) {
        const FuzzCase c = decodeFuzzCase(asBytes(in.bytes));
        EXPECT_GE(c.slot, 1) << in.name;
        EXPECT_LE(c.slot, 10) << in.name;
        EXPECT_LE(c.patches.size(), kMaxPatches) << in.name;
        EXPECT_LE(c.keys.size(), kMaxKeys) << in.name;
        for (const std::string& key : c.keys) {
            EXPECT_TRUE(key.size() <= 1 || (key.size() == 2 && key[0] == '\0')) << in.name;
        }
    }
    // Bytes past the end read as 0: the slot's byte alone gives a case of unchanged files and
    // no keys.
    FuzzCase sixth;
    sixth.slot = 6;
    EXPECT_EQ(decodeFuzzCase(asBytes("\x05")), sixth);
    EXPECT_EQ(decodeFuzzCase(asBytes(std::string(13, '\0') + '\x40')).patches.size(), 64u);
}

// What each seed journey does to the game folder: the seeds must reach the features they are
// named after, or the fuzzer would start from inputs that never touch a file.
TEST(FuzzRun, EverySeedReachesItsFeatureAndKeepsToTheWritableBytes) {
    using End = RunResult::End;
    struct Expected {
        End end;
        std::set<std::string> entered;
        std::vector<std::string> changed;
    };
    const std::map<std::string, Expected> expected = {
        {"quit", {End::quit, {}, {}}},
        {"money", {End::quit, {"GAME_1"}, {"GAME_1/LIGLOB.DAT"}}},
        {"construction", {End::quit, {"GAME_2"}, {"GAME_2/BASE.DAT"}}},
        {"store", {End::quit, {"GAME_1"}, {"GAME_1/BASE.DAT"}}},
        // The layout is emptied at the end, so the editor refuses to be left without an airlock.
        {"base-editor", {End::keysRanOut, {"GAME_4"}, {"GAME_4/BASE.DAT"}}},
        {"english-base-editor", {End::keysRanOut, {"GAME_4"}, {"GAME_4/BASE.DAT"}}},
        {"soldiers", {End::quit, {"GAME_5"}, {"GAME_5/SOLDIER.DAT"}}},
        {"settings", {End::quit, {"GAME_7"}, {"GAME_7/SOLDIER.DAT"}}},
        {"another-savegame",
         {End::quit, {"GAME_1", "GAME_2", "GAME_5"}, {"GAME_2/LIGLOB.DAT", "GAME_5/BASE.DAT"}}},
        // " 1,2" reads as "1" after the refused entries.
        {"selection-refusals", {End::quit, {"GAME_1"}, {}}},
        {"selection-no-folder", {End::fatalError, {}, {}}},
        {"short-base-file", {End::quit, {"GAME_1"}, {"GAME_1/BASE.DAT"}}},
        {"missing-money-file", {End::quit, {"GAME_2"}, {"GAME_2/LIGLOB.DAT"}}},
        {"short-money-file", {End::quit, {"GAME_2"}, {"GAME_2/LIGLOB.DAT"}}},
        // Each editor creates the missing file empty and finds no base in it.
        {"missing-base-file", {End::quit, {"GAME_4"}, {"GAME_4/BASE.DAT"}}},
        {"missing-soldier-file", {End::quit, {"GAME_5"}, {"GAME_5/SOLDIER.DAT"}}},
        {"long-soldier-file", {End::quit, {"GAME_1"}, {"GAME_1/SOLDIER.DAT"}}},
        {"short-soldier-file", {End::quit, {"GAME_1"}, {"GAME_1/SOLDIER.DAT"}}},
        {"ninth-base", {End::quit, {"GAME_2"}, {"GAME_2/BASE.DAT"}}},
        {"hostile-names", {End::quit, {"GAME_1"}, {}}},
        {"unused-first-record", {End::quit, {"GAME_7"}, {"GAME_7/BASE.DAT"}}},
        {"odd-keys", {End::quit, {"GAME_1"}, {}}},
        // Found under their lower-case names: changed there, and no file created beside them.
        {"lower-case-names",
         {End::quit, {"GAME_2"}, {"GAME_2/base.dat", "GAME_2/liglob.dat", "GAME_2/soldier.dat"}}},
        // A game file that is a link, a hard link or a folder ends the feature with the report,
        // nothing written; a FIFO for a title makes the slot empty, so the choice is refused.
        {"link-out-money", {End::fatalError, {"GAME_1"}, {}}},
        {"link-out-base", {End::fatalError, {"GAME_2"}, {}}},
        {"link-to-next-savegame", {End::fatalError, {"GAME_4"}, {}}},
        {"hard-link-soldiers", {End::fatalError, {"GAME_5"}, {}}},
        {"fifo-title", {End::quit, {"GAME_2"}, {}}},
        {"folder-store", {End::fatalError, {"GAME_7"}, {}}},
        // The other program's writes are changes too; the program's own saves follow them.
        {"other-writer-store", {End::quit, {"GAME_1"}, {"GAME_1/BASE.DAT"}}},
        // The copy is refused, the layout read again, then emptied and saved: the editor refuses
        // to be left without an airlock.
        {"other-writer-layout", {End::keysRanOut, {"GAME_2"}, {"GAME_2/BASE.DAT"}}},
        {"other-writer-soldiers", {End::fatalError, {"GAME_5"}, {"GAME_5/SOLDIER.DAT"}}},
    };
    // The editors create the missing file empty and write nothing into it: no backup.
    const std::set<std::string> writeNothing = {"missing-base-file", "missing-soldier-file"};
    const std::vector<Seed> seeds = seedCases();
    EXPECT_EQ(seeds.size(), expected.size());
    for (const Seed& seed : seeds) {
        const auto found = expected.find(seed.name);
        ASSERT_NE(found, expected.end()) << seed.name << " has no expectation";
        const RunResult result = runFuzzCase(seed.fuzzCase);
        EXPECT_EQ(result.end, found->second.end) << seed.name;
        EXPECT_EQ(result.entered, found->second.entered) << seed.name;
        EXPECT_EQ(result.changed, found->second.changed) << seed.name;
        // One backup of each savegame written into, made before the first write.
        std::set<std::string> written;
        for (const std::string& path : found->second.changed) {
            if (!writeNothing.contains(seed.name)) written.insert(path.substr(0, path.find('/')));
        }
        EXPECT_EQ(result.backedUp, written) << seed.name;
        EXPECT_TRUE(result.violations.empty()) << seed.name << ": " << result.violations.front();
    }
}

TEST(FuzzRun, CommittedSeedsAreTheSeedCases) {
    for (const Seed& seed : seedCases()) {
        const fs::path file = fs::path(VANTOR_FUZZ_DIR) / "corpus" / ("seed-" + seed.name);
        ASSERT_TRUE(fs::exists(file)) << file << ": run vantor-fuzz-seeds fuzz/corpus";
        EXPECT_EQ(readFile(file), encodeFuzzCase(seed.fuzzCase))
            << file << " is stale: run vantor-fuzz-seeds fuzz/corpus";
    }
}

// Every committed input, seeds, inputs the fuzzer found and the inputs of faults it found, runs
// without a fault and keeps to the writable bytes.
TEST(FuzzRun, EveryCommittedInputKeepsToTheWritableBytes) {
    int replayed = 0;
    for (const char* folder : {"corpus", "regressions"}) {
        const fs::path path = fs::path(VANTOR_FUZZ_DIR) / folder;
        if (!fs::is_directory(path)) continue;
        for (const auto& entry : fs::directory_iterator(path)) {
            const std::string bytes = readFile(entry.path());
            const RunResult result = runFuzzCase(decodeFuzzCase(asBytes(bytes)));
            ++replayed;
            std::string report;
            for (const std::string& line : result.violations) report += "\n  " + line;
            EXPECT_TRUE(result.violations.empty()) << entry.path() << report;
        }
    }
    EXPECT_GE(replayed, static_cast<int>(seedCases().size()));
}

}  // namespace
}  // namespace vantor::fuzz
