// A libFuzzer target for the runner's own test. Each leading byte value modulo 4 takes a branch
// of its own, so inputs differ in coverage; the 8-byte input "zk-crash" crashes it. The crash is
// keyed on a hash of the input, so the fuzzer does not come upon it within a test's seconds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::uint32_t hash = 2166136261u;  // FNV-1a
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 16777619u;
    if (size == 8 && hash == 0xba3dc480u) std::abort();
    volatile int branch = 0;
    if (size > 0) {
        switch (data[0] % 4) {
            case 0:
                branch = 1;
                break;
            case 1:
                branch = 2;
                break;
            case 2:
                branch = 3;
                break;
            default:
                branch = 4;
                break;
        }
    }
    (void)branch;
    return 0;
}
