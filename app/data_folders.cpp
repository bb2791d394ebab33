/*
 * Builds the three nested folder paths below the documents folder and creates them, collecting the
 * paths that could not be made instead of stopping at the first.
 */
#include "app/data_folders.h"

#include <QDir>
#include <QStandardPaths>

namespace zk::app {

namespace {
// mkpath also succeeds when the folder is already there, so an existing one is not listed as
// failed.
void ensure(const QString& path, QStringList& failed) {
    if (!QDir().mkpath(path)) failed << path;
}
}  // namespace

DataFolders makeDataFolders(const QString& documentsFolder) {
    DataFolders f;
    f.data = QDir::cleanPath(documentsFolder + "/ZELKOR-II");
    f.vehicles = f.data + "/Vehicles";
    f.currentVehicle = f.vehicles + "/other";
    ensure(f.data, f.failed);
    ensure(f.vehicles, f.failed);
    ensure(f.currentVehicle, f.failed);
    return f;
}

QString documentsFolder() {
    QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (docs.isEmpty()) docs = QDir::homePath();
    return docs;
}

}  // namespace zk::app
