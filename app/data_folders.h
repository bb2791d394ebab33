#pragma once
// The program's data folders: DataFolder = the user's documents folder + "ZELKOR-II",
// VehiclesFolder = DataFolder + "Vehicles", CurrentVehicleFolder = VehiclesFolder + "other".
// Paths end without a separator here; callers join with '/'.
#include <QString>
#include <QStringList>

namespace zk::app {

struct DataFolders {
    QString data;
    QString vehicles;
    QString currentVehicle;
    QStringList failed;  // folders that could not be made
};

// Makes the folders below `documentsFolder` where they are missing; existing contents stay.
DataFolders makeDataFolders(const QString& documentsFolder);
// The user's documents folder (the home folder when the desktop names none).
QString documentsFolder();

}  // namespace zk::app
