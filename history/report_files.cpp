#include "history/report_files.h"

#include <QDir>

namespace zk::history {

QString reportPath(const QString& vehicleFolder, const QDateTime& made) {
    return QDir(vehicleFolder)
        .filePath(QStringLiteral("Report/") + made.toString(QStringLiteral("yyyy-MM-dd-hh-mm")) +
                  QStringLiteral(".pdf"));
}

bool makeReportFolder(const QString& vehicleFolder) {
    const QDir folder(vehicleFolder);
    return folder.exists() && folder.mkpath(QStringLiteral("Report"));
}

QStringList picturesOfDay(const QString& vehicleFolder, const QDate& day, int limit) {
    const QDir pictures(QDir(vehicleFolder).filePath(QStringLiteral("Picture")));
    if (!day.isValid() || limit <= 0 || !pictures.exists()) return {};
    const QString prefix = day.toString(QStringLiteral("yyyy-MM-dd"));
    QStringList names =
        pictures.entryList({prefix + QStringLiteral("*.jpg"), prefix + QStringLiteral("*.jpeg")},
                           QDir::Files, QDir::Name);
    if (names.size() > limit) names = names.mid(names.size() - limit);
    QStringList paths;
    for (const QString& n : names) paths << pictures.filePath(n);
    return paths;
}

}  // namespace zk::history
