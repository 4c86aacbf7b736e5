#pragma once
// Faults the tests put into a game folder that need the system's own calls: a limit on file
// sizes, another running copy's lock, symbolic links. Where a system cannot make one, the test
// skips the case with the reason given here.

#include <cstdint>
#include <filesystem>
#include <string>

#include "savefolder/unique_fd.hpp"

namespace vantor::test {

// Makes writes beyond `bytes` fail with EFBIG while it lives, as a quota on file sizes does
// (RLIMIT_FSIZE, with SIGXFSZ ignored). Does nothing where fileSizeLimitMissing() says why.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(std::int64_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    std::int64_t saved_ = -1;
    void (*handler_)(int) = nullptr;
};

// Why this system cannot limit file sizes for a test; empty where it can.
std::string fileSizeLimitMissing();

// The game file `file` held open and locked as a running Vantor holds it, until the descriptor
// closes.
UniqueFd lockAsRunningCopy(const std::filesystem::path& file);

// Makes `at` a symbolic link to `to` (a folder link where `folder`); false where this system
// does not let the tests make one (Windows without the privilege, wine).
bool makeSymlink(const std::filesystem::path& to, const std::filesystem::path& at,
                 bool folder = false);

// The reason a case with a symbolic link is skipped where makeSymlink fails.
inline constexpr const char* kNoSymlinks =
    "this system makes no symbolic links for the tests (wine's CreateSymbolicLinkW reports "
    "success and makes none; Windows wants a privilege for them)";

}  // namespace vantor::test

namespace vantor::test {

// Makes a FIFO at `at`; false where the system has none (Windows).
bool makeFifo(const std::filesystem::path& at);

inline constexpr const char* kNoFifos = "Windows has no FIFOs";

}  // namespace vantor::test

namespace vantor::test {

// Thrown where this system cannot make a fault a case of a table needs.
struct NotMadeHere {
    std::string why;
};

// As makeSymlink and makeFifo, throwing NotMadeHere where they cannot be made.
void symlinkOrNotMade(const std::filesystem::path& to, const std::filesystem::path& at,
                      bool folder = false);
void fifoOrNotMade(const std::filesystem::path& at);

// The cases of a table this system could not make: the others run, then the test skips with
// their names and reasons (GTEST_SKIP() << skipped.text()).
class SkippedCases {
  public:
    // Runs `make`; false, with the case noted, when it threw NotMadeHere.
    template <typename Make>
    bool made(const std::string& name, Make&& make) {
        try {
            make();
            return true;
        } catch (const NotMadeHere& notMade) {
            const std::string entry = name + ": " + notMade.why;
            if (text_.find(entry) == std::string::npos) text_ += (empty() ? "" : "; ") + entry;
            return false;
        }
    }
    bool empty() const { return text_.empty(); }
    const std::string& text() const { return text_; }

  private:
    std::string text_;
};

}  // namespace vantor::test
