#pragma once
// The screw layout of a vehicle: "Screws.json" beside its "Data.zrf", small and readable:
//   {"version": 1, "preset": "linked-four",
//    "screws": [{"name": "A", "cylinders": [1], "against": [2]}, ...]}
// Written whole through a save file, so a crash leaves the old layout or the new one. Read
// defensively: anything but a sound layout of this version is refused with the reason.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>
#include <string>

#include "guide/screw_layout.h"

namespace zk::guide {

inline constexpr char kLayoutFileName[] = "Screws.json";
inline constexpr int kLayoutFileVersion = 1;
inline constexpr qint64 kLayoutFileLimit = 64 * 1024;  // bytes; a layout takes well under 2 KiB

enum class ReadFault {
    None,
    Missing,         // no layout kept for this vehicle
    NotAFile,        // a link, folder, FIFO or device in its place
    NotReadable,     // the system refused (detail)
    TooLarge,        // over kLayoutFileLimit
    NotJson,         // damaged: not a JSON document (detail)
    WrongShape,      // a value of the wrong kind (detail: its key)
    UnknownKey,      // detail: the key
    UnknownVersion,  // not kLayoutFileVersion
    UnknownPreset,   // detail: the preset named
    BadCylinder,     // not a whole number 1..kCylinders
    BadLayout,       // readable, but checkLayout refuses it (check says why)
};

struct LayoutRead {
    std::optional<ScrewLayout> layout;  // set exactly when fault is None
    ReadFault fault = ReadFault::None;
    LayoutCheck check;   // with BadLayout
    int screw = -1;      // index of the screw at fault, -1 when the fault is not a screw's
    std::string detail;  // a key, a value or the system's words
};

enum class WriteFault {
    None,
    BadLayout,      // checkLayout refuses it
    FolderMissing,  // the vehicle folder is gone
    NotAFile,       // a link, folder or device stands in the file's place: left alone
    NotWritten,     // the system refused (detail); the old file is as it was
};

struct LayoutWrite {
    WriteFault fault = WriteFault::None;
    LayoutCheck check;   // with BadLayout
    std::string detail;  // the system's words
    explicit operator bool() const { return fault == WriteFault::None; }
};

const char* presetKey(Preset preset);  // "two-cylinders", "bypass", "linked-four", "custom"

QByteArray formatLayout(const ScrewLayout& layout);
LayoutRead parseLayout(QByteArrayView bytes);

QString layoutPath(const QString& vehicleFolder);
// Reads the folder's layout file. Only a regular file is opened, never through a link, and the
// open never waits (a FIFO put in its place is refused at once).
LayoutRead readLayout(const QString& vehicleFolder);
// Writes the layout, refusing one checkLayout refuses; never makes the folder and never writes
// through a link.
LayoutWrite writeLayout(const QString& vehicleFolder, const ScrewLayout& layout);

}  // namespace zk::guide
