#pragma once
// The fuzz check of the engine's saves: any bytes are read without a crash, and a file that
// opens takes every edit so that it opens again with the edited values and nothing else changed
// in what the editors read.

#include <string>
#include <string_view>

namespace vantor::fuzz {

// The empty text when every check holds, otherwise what failed.
std::string checkEngineSave(std::string_view bytes);

}  // namespace vantor::fuzz
