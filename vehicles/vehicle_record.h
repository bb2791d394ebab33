#pragma once
// The vehicle data file "Data.zrf": one field per line, meaning by position alone.
//   1 model, 2 VIN, 3 year of manufacture, 4 colour, 5 owner's name, 6 licence plate,
//   7 kind ("1" bike, "2" car), 8 onward the note's lines.
// Windows-1252, every line ended by CR LF; a reader also takes a lone CR or LF.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zk::vehicles {

inline constexpr char kRecordFileName[] = "Data.zrf";
// A record file larger than this is damaged: it is listed with empty fields and never loaded,
// and no record this large is written.
inline constexpr qsizetype kMaxRecordBytes = 64 * 1024;

struct VehicleRecord {
    QString model;
    QString vin;
    QString year;
    QString colour;
    QString owner;
    QString plate;
    QString kind;          // line 7 as it stands
    QStringList note;      // one entry per line
    bool damaged = false;  // the file was too large to load; every field is empty

    // The tree files a vehicle under bikes only for "1"; the dialog shows a car only for "2".
    bool filedAsBike() const { return kind == QLatin1String("1"); }
    bool editedAsCar() const { return kind == QLatin1String("2"); }

    bool operator==(const VehicleRecord&) const = default;
};

inline QString kindLine(bool car) {
    return car ? QStringLiteral("2") : QStringLiteral("1");
}

// Text to lines: CR LF, CR and LF each end a line; a last line without an end counts.
QStringList splitLines(const QString& text);

// A file of fewer than seven lines leaves the missing fields empty.
VehicleRecord parseRecord(QByteArrayView fileBytes);

// Lines 1 to 6 trimmed (a line break inside a field becomes a blank, so no field can shift the
// positions of the others), line 7, then the note's lines as they stand; CR LF after each.
QByteArray formatRecord(const VehicleRecord& record);

// A note as the user typed it (lines separated by LF); an empty note has no lines.
QStringList noteLines(const QString& noteText);

}  // namespace zk::vehicles
