// Arbitrary bytes as a language document: reading never crashes, and every entry read, written
// back as a document line, reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "language/language_document.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const zk::language::Document doc = zk::language::parseDocument(text);
    for (const zk::language::Entry& e : doc.entries) {
        if (e.window.empty() || e.property.empty()) std::abort();
        std::string line = "[" + e.window + "]\n";
        if (!e.control.empty()) line += e.control + ".";
        line += zk::language::propertyPath(e.property) + " = " + zk::language::escapeValue(e.value);
        const zk::language::Document again = zk::language::parseDocument(line);
        if (again.entries.size() != 1 || !(again.entries[0] == e)) std::abort();
    }
    return 0;
}
