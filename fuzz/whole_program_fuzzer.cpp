// libFuzzer target: every input is a fuzz case (fuzz_case.hpp), run through the whole program
// (fuzz_run.hpp). A run that writes a byte it may not, or ends in any other way than quitting,
// running out of keys or a fatal error report, aborts and so becomes a finding.

#include <cstdio>
#include <cstdlib>
#include <set>
#include <utility>

#include "fuzz/fuzz_case.hpp"
#include "fuzz/fuzz_run.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vantor::fuzz;
    const RunResult result = runFuzzCase(decodeFuzzCase({data, size}));
    if (!result.violations.empty()) {
        std::fprintf(stderr, "vantor-fuzzer: the run wrote outside the writable bytes:\n");
        for (const auto& line : result.violations) std::fprintf(stderr, "  %s\n", line.c_str());
        std::abort();
    }
    // Each kind of fatal error once, to see which failing steps the inputs reach.
    static std::set<std::pair<int, int>> seen;
    if (result.fatalCode && seen.emplace(*result.fatalCode, result.fatalSourceLine).second) {
        std::fprintf(stderr, "vantor-fuzzer: fatal error %d at pgm-ctr %d reached\n",
                     *result.fatalCode, result.fatalSourceLine);
    }
    return 0;
}
