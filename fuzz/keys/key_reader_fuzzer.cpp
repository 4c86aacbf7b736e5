// libFuzzer target: the key reader alone (key_stream.hpp). A check that fails aborts the run
// and so becomes a finding.

#include <cstdio>
#include <cstdlib>

#include "fuzz/keys/key_stream.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string failure = vantor::fuzz::checkKeyStream({data, size});
    if (!failure.empty()) {
        std::fprintf(stderr, "vantor-key-fuzzer: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
