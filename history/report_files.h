#pragma once
// Where the workshop report goes and which pictures it shows, in the vehicle folder:
// "Report/yyyy-mm-dd-hh-nn.pdf", and up to four pictures of the visit's day from "Picture"
// (named by the minute they were taken, "yyyy-mm-dd-hh-nn.jpg").
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace zk::history {

inline constexpr int kReportPictures = 4;

// "<folder>/Report/2026-03-17-14-05.pdf".
QString reportPath(const QString& vehicleFolder, const QDateTime& made);
// Makes the "Report" folder when it is missing; false when that fails.
bool makeReportFolder(const QString& vehicleFolder);
// The latest `limit` JPEG pictures of the day, oldest first; none when the folder is missing.
QStringList picturesOfDay(const QString& vehicleFolder, const QDate& day,
                          int limit = kReportPictures);

}  // namespace zk::history
