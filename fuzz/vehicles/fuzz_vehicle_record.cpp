// Arbitrary bytes as a vehicle data file: reading never crashes, and what was read, written
// again, reads back the same (the writer trims the first six fields and keeps line 7 as read).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "vehicles/vehicle_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const zk::vehicles::VehicleRecord first = zk::vehicles::parseRecord(bytes);
    const QByteArray written = zk::vehicles::formatRecord(first);
    if (!written.endsWith("\r\n")) std::abort();
    const zk::vehicles::VehicleRecord again = zk::vehicles::parseRecord(written);
    if (again.model != first.model.trimmed() || again.note != first.note) std::abort();
    if (zk::vehicles::formatRecord(again) != written) std::abort();
    return 0;
}
