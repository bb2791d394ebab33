#pragma once
// One line of a vehicle's history journal "History.jsonl": a JSON object with the format version,
// the local time it was kept, its kind and its values, e.g.
//   {"version":1,"time":"2026-03-17T14:05:09","kind":"before","values":{...}}
// Lines end with CR LF like every text file the program writes; readers also take a lone LF.
#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace zk::history {

inline constexpr int kJournalVersion = 1;

enum class EntryKind {
    Before,   // "before": the vacuum state kept before adjusting
    After,    // "after": the vacuum state after adjusting (by the button or at "READY!")
    Faults,   // "faults": a fault-memory list read or the result of a clear
    Reading,  // "reading": an instrument reading kept with "Merken"
};

const char* kindName(EntryKind kind);
std::optional<EntryKind> kindByName(QStringView name);

struct Entry {
    int version = kJournalVersion;
    QDateTime time;  // the local wall-clock time, whole seconds (see wallClock)
    EntryKind kind = EntryKind::Before;
    QJsonObject values;
};

// The journal keeps the local wall-clock time the entry was kept, without a zone. In memory it is
// held as that date and time marked as UTC, so reading a long journal asks the system for no
// time-zone conversions; only date, time of day and order are ever used.
QDateTime wallClock(const QDateTime& time);

// The entry as one journal line, ended by CR LF; the JSON itself holds no line break.
QByteArray formatLine(const Entry& entry);

// One line (with or without its line end) back to an entry; nothing for a line that is not a
// JSON object with a version of 1 or more, a valid time, a known kind and an object of values.
std::optional<Entry> parseLine(QByteArrayView line);

}  // namespace zk::history
