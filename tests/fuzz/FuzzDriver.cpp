// Runs a fuzz target without a fuzzing engine: each file named on the command
// line once, or (with none) `--runs N` inputs from a fixed seed, so a run is
// repeatable. Inputs vary in length from empty to past a whole image file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

std::vector<uint8_t> RandomInput(std::mt19937& random) {
    static const size_t kLengths[] = {0, 1, 3, 5, 8, 32, 133, 332, 400, 1385, 61186, 70000};
    const size_t longest = kLengths[random() % std::size(kLengths)];
    std::vector<uint8_t> input(longest == 0 ? 0 : random() % (longest + 1));
    // Mostly bytes that mean something to the parsers, some noise.
    static const uint8_t kTokens[] = {0x00, 0x01, 0x02, 0x04, 0xFF, 0xE6, 0xE7, 0xE8, 'A', 'C', 'K', 'N', '.', '1'};
    for (uint8_t& byte : input) byte = random() % 3 ? kTokens[random() % std::size(kTokens)] : uint8_t(random());
    return input;
}

}  // namespace

int main(int argc, char** argv) {
    long runs = 10000;
    std::vector<const char*> files;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) runs = std::atol(argv[++i]);
        else files.push_back(argv[i]);
    }
    for (const char* name : files) {
        std::ifstream file(name, std::ios::binary);
        const std::vector<uint8_t> input{std::istreambuf_iterator<char>(file), {}};
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    if (!files.empty()) return 0;
    std::mt19937 random(20260314);
    for (long run = 0; run < runs; ++run) {
        const std::vector<uint8_t> input = RandomInput(random);
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    std::printf("%ld inputs\n", runs);
    return 0;
}
