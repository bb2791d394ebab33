// zelkor2-lang KEY OUTPUT SOURCE...: joins the language sources (readable documents) and writes
// them scrambled with the key byte, as the program reads its language files. Used by the build.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "language/language_document.h"
#include "language/scramble.h"

// Takes the sources in argument order, checks each by itself and opens the output only after all
// have passed, so a bad source leaves an earlier output file untouched. Returns 2 for bad
// arguments and 1 for a file that cannot be used.
int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: zelkor2-lang KEY OUTPUT SOURCE...\n");
        return 2;
    }
    char* end = nullptr;
    // Base 0 accepts decimal, hexadecimal and octal forms: "16", "0x10" and "020" are the same
    // key.
    const unsigned long key = std::strtoul(argv[1], &end, 0);
    if (*end != '\0' || key > 255) {
        std::fprintf(stderr, "zelkor2-lang: the key must be a byte, not %s\n", argv[1]);
        return 2;
    }
    std::string document;
    for (int i = 3; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "zelkor2-lang: cannot read %s\n", argv[i]);
            return 1;
        }
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto skipped = zk::language::parseDocument(text).skippedLines;
        if (skipped != 0) {
            std::fprintf(stderr, "zelkor2-lang: %s has %zu unreadable lines\n", argv[i], skipped);
            return 1;
        }
        document += text;
        // Without this, a source's last line and the next one's first line would run together.
        if (!document.empty() && document.back() != '\n') document += '\n';
    }
    zk::language::scramble(document, static_cast<std::uint8_t>(key));
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(document.data(), static_cast<std::streamsize>(document.size()));
    // A failed open or write leaves the stream failed, so this one test covers all three steps.
    if (!out.flush()) {
        std::fprintf(stderr, "zelkor2-lang: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
