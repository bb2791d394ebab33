/*
 * Converts between the bytes of a record file and a VehicleRecord. Reading decodes the code page,
 * splits the text and assigns fields by position; writing cleans the fields, splits the note again
 * and encodes line by line.
 */
#include "vehicles/vehicle_record.h"

#include "vehicles/cp1252.h"

namespace zk::vehicles {

QStringList splitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n') continue;
        lines << text.mid(start, i - start);
        // Steps over the LF of a CR LF pair, which would otherwise add an empty line.
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n') ++i;
        start = i + 1;
    }
    // Text that ends with a line end adds no empty last line: "a\n" is one line.
    if (start < n) lines << text.mid(start);
    return lines;
}

VehicleRecord parseRecord(QByteArrayView fileBytes) {
    const QStringList lines = splitLines(fromCp1252(fileBytes));
    auto line = [&](int i) { return i < lines.size() ? lines.at(i) : QString(); };
    VehicleRecord r;
    r.model = line(0);
    r.vin = line(1);
    r.year = line(2);
    r.colour = line(3);
    r.owner = line(4);
    r.plate = line(5);
    r.kind = line(6);
    if (lines.size() > 7) r.note = lines.mid(7);
    return r;
}

namespace {
QString field(QString text) {
    text.replace(u'\r', u' ').replace(u'\n', u' ');
    return text.trimmed();
}
}  // namespace

QByteArray formatRecord(const VehicleRecord& r) {
    QStringList lines{field(r.model), field(r.vin),   field(r.year), field(r.colour),
                      field(r.owner), field(r.plate), field(r.kind)};
    // splitLines returns nothing for empty text, so a blank note line is passed as a lone LF to
    // survive as one empty line.
    for (const QString& l : r.note) lines << splitLines(l.isEmpty() ? QStringLiteral("\n") : l);
    QByteArray out;
    for (const QString& l : lines) out += toCp1252(l) + "\r\n";
    return out;
}

QStringList noteLines(const QString& noteText) {
    // Splitting an empty string would give one empty line, not none.
    if (noteText.isEmpty()) return {};
    return noteText.split(u'\n');
}

}  // namespace zk::vehicles
