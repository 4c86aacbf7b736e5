#pragma once
// SaveFolder: the program's only access to the disk. It knows the game folder it was started
// in, the current folder below it, and the one file that is open. Every failing operation
// throws FatalError with the report's code and the source line of the caller.

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "savefolder/unique_fd.hpp"
#include "savefolder/write_guard.hpp"

namespace vantor {

class SaveFolder {
  public:
    using Where = std::source_location;

    // Opens the game folder; a folder that cannot be opened throws FatalError 76.
    explicit SaveFolder(const std::filesystem::path& gameFolder = ".",
                        Where where = Where::current());
    ~SaveFolder();
    SaveFolder(const SaveFolder&) = delete;
    SaveFolder& operator=(const SaveFolder&) = delete;

    // Enters the folder `name` of the current folder, or goes back with "..". Only one plain
    // name is accepted: no path separator, and ".." never leaves the game folder. Names match
    // without regard to case. A folder that is not there throws FatalError 76.
    void changeFolder(std::string_view name, Where where = Where::current());

    // True when a plain file of that name (any case, not hidden) is in the current folder.
    bool fileExists(std::string_view name) const;

    // Opens the file for reading and writing; where that is refused, for writing only, else for
    // reading only; none of them throws FatalError 75. A missing file is created empty, its
    // name as given. A file that is still open is closed first: one file is open at a time.
    void openSaveFile(std::string_view name, Where where = Where::current());

    // Positions the open file; a negative position throws FatalError 63.
    void seekTo(std::int64_t position, Where where = Where::current());

    // Up to `count` bytes from the position, fewer at the end of the file (never an error);
    // the position advances by the number read.
    std::string readBytes(std::size_t count, Where where = Where::current());

    // All bytes at the position, overwriting or extending the file; the position advances.
    // A write that cannot be completed throws FatalError 61 (75 for a file opened for reading
    // only) and leaves the file as it was before the call. Before the first write into a
    // savegame folder in this run the write guard is asked; when it refuses (WriteRefused),
    // nothing is written.
    void writeBytes(std::string_view bytes, Where where = Where::current());

    // True when the latest readBytes since the latest seekTo returned fewer bytes than asked.
    bool lastReadShort() const { return lastReadShort_; }

    // The length of the open file in bytes.
    std::int64_t fileLength(Where where = Where::current()) const;

    // Makes what was written durable and closes the open file; nothing open is no error.
    void closeFiles(Where where = Where::current());

    // True while the current folder is the game folder itself.
    bool inGameFolder() const { return folders_.size() == 1; }

    // The guard asked before the first write into each savegame folder; none by default. The
    // guard must outlive its use here.
    void setWriteGuard(WriteGuard* guard) { guard_ = guard; }

    // The name of the current folder as found on disk (empty in the game folder).
    const std::string& folderName() const { return folderName_; }

  private:
    struct OpenFile {
        UniqueFd fd;
        bool written = false;
        bool created = false;
    };

    int currentFolder() const { return folders_.back().get(); }
    std::string findEntry(std::string_view name) const;
    void requireOpen(Where where) const;

    std::vector<UniqueFd> folders_;  // the game folder, then each folder entered below it
    std::string folderName_;
    OpenFile file_;
    std::int64_t position_ = 0;
    bool lastReadShort_ = false;
    WriteGuard* guard_ = nullptr;
    std::set<std::string> guarded_;                            // savegame folders asked for
    std::map<std::string, std::vector<std::string>> created_;  // files created, by folder
};

}  // namespace vantor
