#include "savefolder/save_listing.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/engine_save_folder.hpp"
#include "support/file_double.hpp"
#include "support/file_faults.hpp"

namespace vantor {
namespace {

namespace fs = std::filesystem;
using test::EngineSaveFolder;

std::vector<std::string> namesOf(const std::vector<ListedSaveFile>& files) {
    std::vector<std::string> names;
    for (const ListedSaveFile& file : files) names.push_back(file.name);
    return names;
}

TEST(SaveListing, ListsThePlainFilesWithASaveNameInAnyCase) {
    EngineSaveFolder saves;
    for (const char* name : {"b.sav", "A.SAV", "c.asav", "d.AsAv", "_quick_.asav", "e.txt",
                             "f.sav.bak", "gsav", ".hidden.sav", "h.sa"}) {
        saves.write(name, "x");
    }
    saves.write("sized.sav", "12345");
    fs::create_directory(saves.path() / "folder.sav");
    // Where this system makes no links or FIFOs (Windows, wine), the others are still listed.
    test::makeSymlink(saves.path() / "b.sav", saves.path() / "link.sav");
    test::makeSymlink(saves.path() / "nowhere", saves.path() / "dangling.sav");
    fs::create_hard_link(saves.path() / "c.asav", saves.path() / "second.sav");
    test::makeFifo(saves.path() / "pipe.sav");

    SaveFolder folder(saves.path());
    const std::vector<ListedSaveFile> files = listEngineSaveFiles(folder);
    // c.asav has a second name now: neither of its names is listed.
    EXPECT_EQ(namesOf(files),
              (std::vector<std::string>{"A.SAV", "_quick_.asav", "b.sav", "d.AsAv", "sized.sav"}));
    EXPECT_EQ(files.back().size, 5u);
}

TEST(SaveListing, AnEmptyFolderListsNothing) {
    EngineSaveFolder saves;
    SaveFolder folder(saves.path());
    EXPECT_TRUE(listEngineSaveFiles(folder).empty());
}

TEST(SaveListing, HoldsASaveExactlyWhenTheListWouldShowOne) {
    EngineSaveFolder saves;
    SaveFolder folder(saves.path());
    EXPECT_FALSE(holdsEngineSaveFile(folder));
    // Nothing here is listed: a hidden save, a folder, a note and (where this system makes
    // them) a link, a FIFO and a file of two names.
    saves.write(".hidden.sav", "x");
    saves.write("notes.txt", "x");
    saves.write("twice.sav", "x");
    fs::create_hard_link(saves.path() / "twice.sav", saves.path() / "again.sav");
    fs::create_directory(saves.path() / "folder.sav");
    test::makeSymlink(saves.path() / "notes.txt", saves.path() / "link.sav");
    test::makeFifo(saves.path() / "pipe.sav");
    EXPECT_TRUE(listEngineSaveFiles(folder).empty());
    EXPECT_FALSE(holdsEngineSaveFile(folder));
    saves.write("game.sav", "x");
    EXPECT_TRUE(holdsEngineSaveFile(folder));
}

TEST(SaveListing, AskingWhetherThereIsASaveLooksAtOneFileOfMany) {
    EngineSaveFolder saves;
    for (int i = 1; i <= 20; ++i) saves.write("save" + std::to_string(i) + ".sav", "x");
    SaveFolder folder(saves.path());
    test::FileDouble calls;
    const auto looks = [&] {
        std::size_t count = 0;
        for (const test::FileCall& call : calls.calls())
            count += call.call == "entryInfo" ? 1u : 0u;
        calls.clear();
        return count;
    };
    EXPECT_TRUE(holdsEngineSaveFile(folder));
    EXPECT_EQ(looks(), 1u);
    // The list itself looks at each.
    EXPECT_EQ(listEngineSaveFiles(folder).size(), 20u);
    EXPECT_EQ(looks(), 20u);
}

TEST(SaveListing, ReadsTheStartOfAFileAndNeverThroughALink) {
    EngineSaveFolder saves;
    saves.write("game.sav", "name: one\n---\nfunds: [1]\n");
    test::makeSymlink(saves.path() / "game.sav", saves.path() / "link.sav");
    test::makeFifo(saves.path() / "pipe.sav");
    SaveFolder folder(saves.path());

    EXPECT_EQ(readFileStart(folder, "game.sav", 9), "name: one");
    EXPECT_EQ(readFileStart(folder, "game.sav", 4096), saves.read("game.sav"));
    EXPECT_EQ(readFileStart(folder, "link.sav", 4096), std::nullopt);
    EXPECT_EQ(readFileStart(folder, "pipe.sav", 4096), std::nullopt);
    EXPECT_EQ(readFileStart(folder, "gone.sav", 4096), std::nullopt);
}

}  // namespace
}  // namespace vantor
