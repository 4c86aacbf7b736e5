#pragma once
// A folder of the engine's saves for the tests, the bench and the end-to-end runs: a fresh
// temporary folder (removed at the end) or one at a given path, with saves written by the
// generator (engine_save_writer.hpp).

#include <filesystem>
#include <string>
#include <string_view>

#include "support/engine_save_writer.hpp"

namespace vantor::test {

class EngineSaveFolder {
  public:
    EngineSaveFolder();
    explicit EngineSaveFolder(std::filesystem::path at);
    ~EngineSaveFolder();
    EngineSaveFolder(const EngineSaveFolder&) = delete;
    EngineSaveFolder& operator=(const EngineSaveFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Writes `bytes` as the file `name` of the folder.
    void write(std::string_view name, std::string_view bytes) const;
    // Writes the generated save of `sample` as `name`.
    void writeSave(std::string_view name, const EngineSaveSample& sample) const;
    // The whole file; the empty text when it is missing.
    std::string read(std::string_view name) const;

  private:
    std::filesystem::path path_;
    bool temporary_;
};

// A small save of this game: the sample of the given style, with `name` and saved on day
// `day` of the campaign's first month, at `minute` past nine.
EngineSaveSample datedEngineSave(std::string name, int day, int minute = 0,
                                 EngineStyle style = EngineStyle::classic);

}  // namespace vantor::test
