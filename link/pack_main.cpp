// zelkor2-pack: turns a raw firmware image into a ".V2" update file, every byte XOR the file key
// (the program's default unless --key names the one set in its settings).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "link/firmware_block.h"

namespace {

// With a problem text the usage goes to stderr and the status is 2; with null it is requested
// help, on stdout with status 0.
int usage(const char* problem) {
    if (problem) std::fprintf(stderr, "zelkor2-pack: %s\n", problem);
    std::fprintf(problem ? stderr : stdout,
                 "usage: zelkor2-pack [--key N] IMAGE OUTPUT.V2\n"
                 "Scrambles the raw firmware IMAGE into an update file for zelkor2.\n"
                 "  --key N   file key 0..255, decimal or 0x.. (default 0x%02X)\n",
                 zk::firmware::kDefaultFileKey);
    return problem ? 2 : 0;
}

// Base 0 lets strtol choose the radix from the prefix: "0x10" gives 16, "16" gives 16 and "010" is
// octal 8. On failure key keeps its old value.
bool parseKey(std::string_view text, int& key) {
    const std::string s(text);
    char* end = nullptr;
    const long value = std::strtol(s.c_str(), &end, 0);
    // The end check refuses trailing text such as "12x". Empty text needs its own test, because
    // strtol would return 0 with end at the terminator. Overflow yields LONG_MAX or LONG_MIN,
    // which the range test refuses.
    if (s.empty() || *end != '\0' || value < 0 || value > 255) return false;
    key = static_cast<int>(value);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int key = zk::firmware::kDefaultFileKey;
    std::vector<std::string_view> files;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") return usage(nullptr);
        if (arg == "--key") {
            // The bounds test comes first, so argv is not read past its end; the increment
            // consumes the value so that it is not taken for a file name.
            if (i + 1 >= argc || !parseKey(argv[++i], key)) return usage("bad or missing key");
        } else {
            // Any other argument counts as a file name, even one starting with a dash.
            files.push_back(arg);
        }
    }
    if (files.size() != 2) return usage("an image and an output file are needed");
    std::ifstream in(std::string(files[0]), std::ios::binary);
    if (!in) return usage("cannot read the image");
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<std::uint8_t> raw((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
    // Checked before the output is written, so an oversized image leaves the output file
    // untouched.
    if (raw.size() >= zk::firmware::kRefusedFileSize) {
        std::fprintf(stderr,
                     "zelkor2-pack: the image has %zu bytes; the program takes at most %ju\n",
                     raw.size(), zk::firmware::kRefusedFileSize - 1);
        return 1;
    }
    // The cast loses nothing, as parseKey() admits only 0 to 255.
    if (!zk::firmware::writeFirmwareFile(std::string(files[1]), raw,
                                         static_cast<std::uint8_t>(key))) {
        std::fprintf(stderr, "zelkor2-pack: cannot write %s\n", std::string(files[1]).c_str());
        return 1;
    }
    return 0;
}
