// The libFuzzer entry of one target, chosen when it is built.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Brackenholt::FuzzTarget* target = Brackenholt::FuzzTargets::Find(BRACKENHOLT_FUZZ_TARGET);
    if (!target) std::abort();
    std::string problem = target->Run(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!problem.empty()) {
        // A broken rule is a finding like a crash, so libFuzzer keeps the input.
        std::fprintf(stderr, "fuzz target %s: %s\n", target->Name, problem.c_str());
        std::abort();
    }
    return 0;
}
