#pragma once
// The workshop report of a vehicle's latest visit, laid out on pages of any paged device (the
// PDF file, the printer, the print preview): the workshop's lines, the title and the dates, the
// vehicle data, the before/after chart and table with engine speed, reference and tolerance, the
// adjusting screws' differences before and after when their layout was known, the fault codes read
// and cleared, the kept readings, the mechanic's notes, up to four pictures as thumbnails, a line
// for date and signature; on every page the registration and the date above and the page number
// below. Numbers follow the report's language (decimal comma or point).
#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "history/report_files.h"
#include "history/visit.h"

class QPagedPaintDevice;

namespace zk::ui::history {

struct VehicleLines {
    bool chosen = false;  // false: the folder "other"
    QString model, vin, year, colour, owner, plate;
};

struct ReportPicture {
    QString path;
    QImage thumbnail;  // null when the file could not be read
};

struct ReportInput {
    QStringList workshop;  // name and address, one line each
    QDateTime made;
    VehicleLines vehicle;
    zk::history::Visit visit;
    zk::history::ReportNotes notes;
    std::vector<ReportPicture> pictures;
};

// Reads the pictures as thumbnails; an unreadable one is kept with a null image.
std::vector<ReportPicture> loadPictures(const QStringList& paths);

// A report text by its label name (see history_texts.h).
using TextSource = std::function<QString(const char* name)>;

// A kept number ("13,82") with the report language's decimal separator (text "histDecimal").
QString localNumber(const QString& kept, const TextSource& text);

// Lays the report out and paints it; returns the number of pages.
int paintReport(QPagedPaintDevice& device, const ReportInput& input, const TextSource& text);

// Writes the report as an A4 PDF file through a temporary file renamed at the end, so a report
// that could not be completed leaves nothing behind and never replaces what was there; the error
// text is empty on success.
QString writeReportPdf(const QString& path, const ReportInput& input, const TextSource& text);

struct WrittenReport {
    QString path;   // where it went, or the name it was meant for (empty when none was free)
    QString error;  // empty on success
};

// Writes the report of `input.made` into the vehicle folder's "Report" folder (made when
// missing) under the first free name of that minute, claimed before the pages are written
// (`claimReportPath`), so a report made at the same moment elsewhere takes the next name; a name
// claimed for a report that then fails is given back.
WrittenReport writeNewReport(const QString& vehicleFolder, const ReportInput& input,
                             const TextSource& text);

}  // namespace zk::ui::history
