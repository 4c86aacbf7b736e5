#pragma once
// A whole folder tree as it is on disk, for tests that assert that nothing else changed.

#include <filesystem>
#include <map>
#include <string>

namespace vantor::test {

// Every entry below `root` by its path relative to it: a file's bytes, "link:" and a link's
// target, "folder" for a folder, "other" for anything else. Links are never followed.
std::map<std::string, std::string> fileTree(const std::filesystem::path& root);

}  // namespace vantor::test
