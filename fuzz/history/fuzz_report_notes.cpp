// Arbitrary bytes as the remembered report notes: reading never crashes and never gives a field
// longer than the limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "history/report_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const zk::history::ReportNotes notes = zk::history::parseReportNotes(bytes);
    for (const QString* field : {&notes.odometer, &notes.work, &notes.remark})
        if (field->size() > zk::history::kNoteCharacters) std::abort();
    return 0;
}
