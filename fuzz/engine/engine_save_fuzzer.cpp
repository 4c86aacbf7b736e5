// libFuzzer target: the engine's saves read and edited (engine_save_check.hpp), in memory and
// through the savegame interface on a file in a temporary folder of the run's own. A check that
// fails aborts the run and so becomes a finding.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz/engine/engine_save_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The run's own folder, taken away again when the run ends.
    static const struct Folder {
        std::filesystem::path path;
        Folder() {
            std::string pattern =
                (std::filesystem::temp_directory_path() / "vantor-engine-fuzz-XXXXXX").string();
            if (::mkdtemp(pattern.data()) == nullptr) std::abort();
            path = pattern;
        }
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    } folder;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string failure = vantor::fuzz::checkEngineSave(bytes);
    if (failure.empty()) failure = vantor::fuzz::checkEngineSavegame(bytes, folder.path);
    if (!failure.empty()) {
        std::fprintf(stderr, "vantor-engine-fuzzer: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
