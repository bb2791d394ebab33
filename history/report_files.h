#pragma once
// Where the workshop report goes and what it takes from the vehicle folder:
// "Report/yyyy-mm-dd-hh-nn.pdf" (with "-2", "-3", ... when a report of that minute exists), up
// to four pictures of the visit's days from "Picture" (named by the minute they were taken,
// "yyyy-mm-dd-hh-nn.jpg"), and the notes asked for the report, remembered per vehicle in
// "Report/Notes.json".
#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace zk::history {

inline constexpr int kReportPictures = 4;
inline constexpr int kReportNameTries = 999;

// "<folder>/Report/2026-03-17-14-05.pdf".
QString reportPath(const QString& vehicleFolder, const QDateTime& made);
// Claims the first free one of "<minute>.pdf", "<minute>-2.pdf", ... "<minute>-999.pdf" by
// creating it, empty, only where no file (nor a link) is: another program making a report of the
// same vehicle in the same minute (a second bench on a shared folder) takes the next name, even
// at the same instant. Returns its path, to be written over by the report (or removed when that
// fails); empty when every name is taken or none can be made.
QString claimReportPath(const QString& vehicleFolder, const QDateTime& made);
// Makes the "Report" folder when it is missing; false when that fails.
bool makeReportFolder(const QString& vehicleFolder);
// The latest `limit` JPEG pictures taken from `first` to `last` (both days included), oldest
// first; none when the folder is missing.
QStringList picturesOfDays(const QString& vehicleFolder, const QDate& first, const QDate& last,
                           int limit = kReportPictures);
inline QStringList picturesOfDay(const QString& vehicleFolder, const QDate& day,
                                 int limit = kReportPictures) {
    return picturesOfDays(vehicleFolder, day, day, limit);
}

// What the mechanic adds to a report; every field may stay empty.
struct ReportNotes {
    QString odometer;  // the odometer reading as typed, with its unit if the mechanic gave one
    QString work;      // the work done, lines as typed
    QString remark;
    bool operator==(const ReportNotes&) const = default;
};

inline constexpr qint64 kNotesLimit = 64 * 1024;
inline constexpr int kNoteCharacters = 4000;

// Notes from the bytes of "Notes.json": each field a string of at most kNoteCharacters; anything
// else, or more than kNotesLimit bytes, reads as empty.
ReportNotes parseReportNotes(QByteArrayView bytes);
// The vehicle's last notes; empty notes when there are none or they cannot be read.
ReportNotes readReportNotes(const QString& vehicleFolder);
// Remembers the notes for the vehicle's next report; false when they could not be written.
bool writeReportNotes(const QString& vehicleFolder, const ReportNotes& notes);

}  // namespace zk::history
