#pragma once
// The program's one way to fail: a failing folder or file operation, or a screen position off
// the screen, throws FatalError; the program catches it once, shows the report and ends.

#include <stdexcept>
#include <string>

namespace vantor {

struct FatalError : std::runtime_error {
    // Error codes of the report.
    static constexpr int kIllegalPosition = 5;  // a screen position off the screen
    static constexpr int kDiskFull = 61;        // fewer bytes written than given
    static constexpr int kBadPosition = 63;     // a negative file position
    static constexpr int kAccess = 75;          // a file that can be opened in no mode
    static constexpr int kDeviceError = 57;     // a read that failed
    static constexpr int kPathNotFound = 76;    // a folder that does not exist
    static constexpr int kSizeChanged = 62;     // a file that another program made longer or
                                                // shorter while it was open

    FatalError(int code, int where, const std::string& detail)
        : std::runtime_error(detail), code(code), where(where) {}

    int code;   // the report's error number
    int where;  // the report's "pgm-ctr": the source line of the failing step
    // A line for stderr once the terminal is restored, naming the file and why it was refused;
    // empty for the failures whose report says enough.
    std::string stderrLine;
};

}  // namespace vantor
