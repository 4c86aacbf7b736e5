// libFuzzer target: the engine's saves read and edited (engine_save_check.hpp). A check that
// fails aborts the run and so becomes a finding.

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/engine/engine_save_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string failure =
        vantor::fuzz::checkEngineSave({reinterpret_cast<const char*>(data), size});
    if (!failure.empty()) {
        std::fprintf(stderr, "vantor-engine-fuzzer: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
