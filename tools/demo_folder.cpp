// Writes the demo game folder at the path given: `vantor-demo-folder build/demo`.
//
// A folder it made holds its marker file; such a folder is replaced on the next run (so that
// `make demo` starts from a fresh demo game every time). Anything else that is already at the
// path, an empty folder too, is refused and left as it is: pointed at a real game by mistake,
// the tool must not delete it.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "support/game_folder.hpp"

namespace fs = std::filesystem;

namespace {

constexpr const char* kMarkerName = ".vantor-demo-folder";
constexpr const char* kMarkerText =
    "This folder was made by vantor-demo-folder. Its next run replaces all of it.\n";

// True when `folder` is a folder (not a link to one) that holds the marker as a plain file.
bool madeByThisTool(const fs::path& folder) {
    std::error_code error;
    return fs::symlink_status(folder, error).type() == fs::file_type::directory &&
           fs::symlink_status(folder / kMarkerName, error).type() == fs::file_type::regular;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Usage: vantor-demo-folder DIR\n");
        return 2;
    }
    const fs::path folder = argv[1];
    try {
        if (fs::symlink_status(folder).type() != fs::file_type::not_found) {
            if (!madeByThisTool(folder)) {
                std::fprintf(stderr,
                             "vantor-demo-folder: '%s' exists and was not made by "
                             "vantor-demo-folder; it is left as it is.\n"
                             "Give a folder that does not exist yet, or one this tool made.\n",
                             argv[1]);
                return 1;
            }
            fs::remove_all(folder);
        }
        fs::create_directories(folder);
        // The marker first: a run that fails halfway leaves a folder the next run may replace.
        std::ofstream marker(folder / kMarkerName);
        marker << kMarkerText;
        marker.close();
        if (!marker)
            throw fs::filesystem_error("cannot write", folder / kMarkerName,
                                       std::make_error_code(std::errc::io_error));
        vantor::test::writeDemoGame(vantor::test::GameFolder(folder));
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "vantor-demo-folder: %s\n", failure.what());
        return 1;
    }
    return 0;
}
