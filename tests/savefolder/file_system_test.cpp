// The file-system seam itself, on the system it was built for (Linux, or Windows under wine):
// the answers the backup store and SaveFolder build on, errno values included.
#include "savefolder/file_system.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>

#include "savefolder/unique_fd.hpp"
#include "support/game_folder.hpp"

namespace vantor {
namespace {

namespace fs = std::filesystem;
using test::GameFolder;

// Members are built in the order written, so the game folder exists before its slot 1 is opened,
// and the descriptor goes before the game folder does. LIGLOB.DAT starts with the 5 bytes "money",
// which the tests count from.
struct Seam {
    GameFolder game;
    UniqueFd folder{files::openFolderAt(game.slotPath(1))};
    Seam() { game.write(1, "LIGLOB.DAT", "money"); }
    std::string read(const char* name) const { return game.read(1, name); }
};

// errno is set to 0 before a call whose error matters, because a successful call need not clear it
// and a value left from an earlier failure could pass for the expected one.
TEST(FileSystem, MakingWhatIsThereFailsWithEexistAndRemovingAFullFolderWithEnotempty) {
    Seam s;
    ASSERT_TRUE(s.folder);
    EXPECT_EQ(files::makeFolder(s.folder.get(), "DAY"), 0);
    errno = 0;
    EXPECT_EQ(files::makeFolder(s.folder.get(), "DAY"), -1);
    EXPECT_EQ(errno, EEXIST);  // a second backup in the same second takes the next name on it
    errno = 0;
    // With true as the last argument the file must be new. A name already taken has to fail
    // without emptying the file, which the check for "money" confirms.
    EXPECT_FALSE(
        UniqueFd(files::openFile(s.folder.get(), "LIGLOB.DAT", files::Access::write, true)));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(s.read("LIGLOB.DAT"), "money");

    UniqueFd day(files::openFolder(s.folder.get(), "DAY", false));
    ASSERT_TRUE(day);
    UniqueFd made(files::openFile(day.get(), "A.DAT", files::Access::write, true));
    ASSERT_TRUE(made);
    // File and folder are closed before the removal, since Windows can refuse to remove what is
    // still open. The error wanted here is the one for a folder that still holds A.DAT.
    made.reset();
    day.reset();
    errno = 0;
    EXPECT_EQ(files::removeFolder(s.folder.get(), "DAY"), -1);
    EXPECT_EQ(errno, ENOTEMPTY);
    UniqueFd again(files::openFolder(s.folder.get(), "DAY", false));
    EXPECT_EQ(files::removeFile(again.get(), "A.DAT"), 0);
    again.reset();
    EXPECT_EQ(files::removeFolder(s.folder.get(), "DAY"), 0);
    EXPECT_FALSE(fs::exists(s.game.slotPath(1) / "DAY"));
    errno = 0;
    EXPECT_FALSE(UniqueFd(files::openFile(s.folder.get(), "GONE.DAT", files::Access::read)));
    EXPECT_EQ(errno, ENOENT);
}

TEST(FileSystem, WritesReadsAndSizesAtAnyPosition) {
    Seam s;
    UniqueFd fd(files::openFile(s.folder.get(), "LIGLOB.DAT", files::Access::readWrite));
    ASSERT_TRUE(fd);
    // "money" becomes "MOney". The "!" at position 7 then leaves bytes 5 and 6 as zeros and makes
    // the file 8 bytes long.
    EXPECT_EQ(files::writeAt(fd.get(), "MO", 2, 0), 2);
    EXPECT_EQ(files::writeAt(fd.get(), "!", 1, 7), 1);  // beyond the end: zeros between
    EXPECT_EQ(files::flushFile(fd.get()), 0);
    files::FileInfo info;
    ASSERT_TRUE(files::infoOf(fd.get(), info));
    EXPECT_EQ(info.kind, files::Kind::file);
    EXPECT_EQ(info.size, 8);
    EXPECT_EQ(info.links, 1u);
    char bytes[16] = {};
    // From position 1 of 8 bytes only 7 remain, so a request for 16 returns 7 and no error. The
    // expected string is given its length because it holds zeros, at which a plain literal would
    // end.
    EXPECT_EQ(files::readAt(fd.get(), bytes, sizeof bytes, 1), 7);
    EXPECT_EQ(std::string(bytes, 7), std::string("Oney\0\0!", 7));
    // Position 8 is exactly the end: the answer is 0 bytes, not the -1 of a failure.
    EXPECT_EQ(files::readAt(fd.get(), bytes, sizeof bytes, 8), 0);
    EXPECT_EQ(files::truncateTo(fd.get(), 3), 0);
    fd.reset();
    EXPECT_EQ(s.read("LIGLOB.DAT"), "MOn");
    // A descriptor open for reading only writes nothing.
    UniqueFd reading(files::openFile(s.folder.get(), "LIGLOB.DAT", files::Access::read));
    errno = 0;
    EXPECT_EQ(files::writeAt(reading.get(), "x", 1, 0), -1);
    EXPECT_EQ(errno, EBADF);
    EXPECT_EQ(s.read("LIGLOB.DAT"), "MOn");
}

TEST(FileSystem, ARenameReplacesTheTargetAndTheIdentityFollowsTheFile) {
    Seam s;
    s.game.write(1, "VANTOR.T1", "restored");
    files::FileInfo temporary;
    files::FileInfo before;
    ASSERT_TRUE(files::entryInfo(s.folder.get(), "VANTOR.T1", temporary));
    ASSERT_TRUE(files::entryInfo(s.folder.get(), "LIGLOB.DAT", before));
    // Two entries are the same file only if device and id both agree, as an id is unique only
    // within its device.
    EXPECT_FALSE(temporary.device == before.device && temporary.id == before.id);
    EXPECT_EQ(files::renameReplacing(s.folder.get(), "VANTOR.T1", "LIGLOB.DAT"), 0);
    EXPECT_EQ(files::flushFolder(s.folder.get()), 0);
    EXPECT_EQ(s.read("LIGLOB.DAT"), "restored");
    EXPECT_FALSE(fs::exists(s.game.slotPath(1) / "VANTOR.T1"));
    files::FileInfo after;
    ASSERT_TRUE(files::entryInfo(s.folder.get(), "LIGLOB.DAT", after));
    // The name LIGLOB.DAT now carries the identity VANTOR.T1 had. Copying the bytes into the old
    // file would have kept the old identity.
    EXPECT_EQ(after.id, temporary.id);
    EXPECT_EQ(after.device, temporary.device);
    const std::optional<std::uint64_t> space = files::freeSpace(s.folder.get());
    ASSERT_TRUE(space.has_value());
    EXPECT_GT(*space, 0u);
}

TEST(FileSystem, HardLinksAreCountedAndNamesAreListed) {
    Seam s;
    fs::create_hard_link(s.game.slotPath(1) / "LIGLOB.DAT", s.game.slotPath(1) / "COPY.DAT");
    UniqueFd fd(files::openFile(s.folder.get(), "LIGLOB.DAT", files::Access::read));
    files::FileInfo info;
    ASSERT_TRUE(files::infoOf(fd.get(), info));
    EXPECT_EQ(info.links, 2u);
    const auto names = files::listFolder(s.folder.get());
    ASSERT_TRUE(names.has_value());
    EXPECT_NE(std::find(names->begin(), names->end(), "COPY.DAT"), names->end());
    EXPECT_EQ(std::find(names->begin(), names->end(), "."), names->end());
    files::FileInfo folder;
    // The listing leaves "." out, yet entryInfo takes it as the name of the open folder itself.
    ASSERT_TRUE(files::entryInfo(s.folder.get(), ".", folder));
    EXPECT_EQ(folder.kind, files::Kind::folder);
}

// The program's lock: another descriptor's exclusive lock is refused at once (EWOULDBLOCK),
// shared locks go together, and the lock goes with its descriptor.
TEST(FileSystem, TheLockKeepsOtherDescriptorsOutUntilItsDescriptorCloses) {
    Seam s;
    // Each call opens the file anew instead of duplicating a descriptor, because duplicates can
    // share one lock and would not shut each other out.
    const auto open = [&] {
        return UniqueFd(files::openFile(s.folder.get(), "LIGLOB.DAT", files::Access::readWrite));
    };
    UniqueFd first = open();
    UniqueFd second = open();
    EXPECT_FALSE(files::lockedByAnother(second.get()));
    ASSERT_EQ(files::lockFile(first.get(), true), 0);
    EXPECT_TRUE(files::lockedByAnother(second.get()));
    errno = 0;
    // True asks for an exclusive lock, false for a shared one. Even a shared lock is refused while
    // the first descriptor holds its exclusive one.
    EXPECT_EQ(files::lockFile(second.get(), false), -1);
    EXPECT_EQ(errno, EWOULDBLOCK);
    // The game's own reads and writes are not held up by it.
    EXPECT_EQ(files::writeAt(second.get(), "M", 1, 0), 1);
    first.reset();
    EXPECT_FALSE(files::lockedByAnother(second.get()));
    UniqueFd third = open();
    EXPECT_EQ(files::lockFile(second.get(), false), 0);
    EXPECT_EQ(files::lockFile(third.get(), false), 0);
    // Shared locks held by the second and third count as locked for a newcomer. The descriptor
    // made here lives until the end of the statement, so it is still open while it is asked about.
    EXPECT_TRUE(files::lockedByAnother(open().get()));
}

// Windows finds a name in any case and gives it as the disk has it; elsewhere only the exact name.
TEST(FileSystem, TheNameOnDiskIsTheOneTheFolderHolds) {
    Seam s;
    s.game.write(1, "base.dat", "b");
    EXPECT_EQ(files::nameOnDisk(s.folder.get(), "base.dat"), "base.dat");
#ifdef _WIN32
    EXPECT_EQ(files::nameOnDisk(s.folder.get(), "BASE.DAT"), "base.dat");
#else
    EXPECT_EQ(files::nameOnDisk(s.folder.get(), "BASE.DAT"), std::nullopt);
#endif
    // No file has this name in any case, so the answer is empty on both systems.
    EXPECT_EQ(files::nameOnDisk(s.folder.get(), "SOLDIER.DAT"), std::nullopt);
}

}  // namespace
}  // namespace vantor
