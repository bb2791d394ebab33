/*
 * Names and claims report PDFs, picks pictures by day and stores the notes, all under one
 * vehicle's folder and with no state between calls. Claiming a name needs the report folder, so
 * makeReportFolder has to run first; writeReportNotes calls it itself. Notes are read through a
 * size cap into parseReportNotes, which turns what it cannot use into empty fields.
 */
#include "history/report_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <algorithm>

namespace zk::history {
namespace {

const QString kReportFolder = QStringLiteral("Report");
const QString kNotesFile = QStringLiteral("Report/Notes.json");

QString minuteOf(const QDateTime& made) {
    return made.toString(QStringLiteral("yyyy-MM-dd-hh-mm"));
}

}  // namespace

QString reportPath(const QString& vehicleFolder, const QDateTime& made) {
    return QDir(vehicleFolder).filePath(kReportFolder + '/' + minuteOf(made) + ".pdf");
}

// A failed open moves on to the next number only if something sits at the path. The separate link
// test is needed because exists() follows links and is false for a dangling one.
QString claimReportPath(const QString& vehicleFolder, const QDateTime& made) {
    const QString base = QDir(vehicleFolder).filePath(kReportFolder + '/' + minuteOf(made));
    for (int n = 1; n <= kReportNameTries; ++n) {
        const QString path = base + (n == 1 ? QString() : '-' + QString::number(n)) + ".pdf";
        // Created exclusively (O_EXCL): it fails where anything is, a dangling link included,
        // so two programs never get one name, and a link never leads the report elsewhere.
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return path;
        // Anything but a taken name (a folder that cannot be written, a missing one) is not
        // mended by the next number.
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) return {};
    }
    return {};
}

// mkpath also makes missing parents, so without the exists() test a wrong path would create a new
// vehicle folder.
bool makeReportFolder(const QString& vehicleFolder) {
    const QDir folder(vehicleFolder);
    return folder.exists() && folder.mkpath(kReportFolder);
}

QStringList picturesOfDays(const QString& vehicleFolder, const QDate& first, const QDate& last,
                           int limit) {
    const QDir pictures(QDir(vehicleFolder).filePath(QStringLiteral("Picture")));
    if (!first.isValid() || !last.isValid() || limit <= 0 || !pictures.exists()) return {};
    // Zero-padded year-first text compares like dates, so file names need no parsing; days given
    // in reverse are swapped.
    const QString from = std::min(first, last).toString(QStringLiteral("yyyy-MM-dd"));
    const QString to = std::max(first, last).toString(QStringLiteral("yyyy-MM-dd"));
    QStringList names;
    for (const QString& n : pictures.entryList({QStringLiteral("*.jpg"), QStringLiteral("*.jpeg")},
                                               QDir::Files, QDir::Name)) {
        const QString day = n.left(10);
        if (day >= from && day <= to) names << n;
    }
    // Names are sorted oldest first, so the surplus goes from the front: 7 names with a limit of 4
    // keep mid(3).
    if (names.size() > limit) names = names.mid(names.size() - limit);
    QStringList paths;
    for (const QString& n : names) paths << pictures.filePath(n);
    return paths;
}

ReportNotes parseReportNotes(QByteArrayView bytes) {
    if (bytes.size() > kNotesLimit) return {};
    const QJsonObject o = QJsonDocument::fromJson(bytes.toByteArray()).object();
    auto field = [&o](const char* name) {
        return o.value(QLatin1String(name)).toString().left(kNoteCharacters);
    };
    return {field("odometer"), field("work"), field("remark")};
}

ReportNotes readReportNotes(const QString& vehicleFolder) {
    QFile file(QDir(vehicleFolder).filePath(kNotesFile));
    const QFileInfo info(file.fileName());
    if (info.isSymLink() || !info.isFile() || !file.open(QIODevice::ReadOnly)) return {};
    // One byte above the limit lets parseReportNotes see that a file is too large and refuse it.
    return parseReportNotes(file.read(kNotesLimit + 1));
}

bool writeReportNotes(const QString& vehicleFolder, const ReportNotes& notes) {
    if (!makeReportFolder(vehicleFolder)) return false;
    QSaveFile file(QDir(vehicleFolder).filePath(kNotesFile));
    if (!file.open(QIODevice::WriteOnly)) return false;
    const QJsonObject o{
        {"odometer", notes.odometer}, {"work", notes.work}, {"remark", notes.remark}};
    // A failed write makes commit() return false and leaves the former notes in place.
    file.write(QJsonDocument(o).toJson());
    return file.commit();
}

}  // namespace zk::history
