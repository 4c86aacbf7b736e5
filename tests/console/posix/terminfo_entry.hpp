#pragma once
// The codes of a terminal type from the system's terminfo database, for writers of terminals
// other than the one the tests run in.

#include <string>

#include "console/posix/frame_writer.hpp"

namespace vantor::test {

// Sets terminfo up for terminal type `name` (kept for the rest of the run) and reads its codes.
// Throws std::runtime_error where the database has no such type.
TerminalCodes terminfoCodes(const std::string& name);

}  // namespace vantor::test
