/*
 * Creates a vehicle tree on disk for benchmarks: a folder "other" and folders numbered from 1 to
 * the requested count, each with a generated record if asked for.
 */
#pragma once
// 1999 vehicle folders with records in a temporary directory.
#include <QDir>
#include <QTemporaryDir>

#include "vehicles/vehicle_store.h"

namespace zk::bench {

inline void makeVehicleFolders(const QString& root, int count, bool withRecords) {
    QDir().mkpath(root + "/other");
    zk::vehicles::FolderStore store(root);
    for (int n = 1; n <= count; ++n) {
        const QString name = QString::number(n);
        QDir().mkpath(root + "/" + name);
        if (!withRecords) continue;
        zk::vehicles::VehicleRecord r;
        r.model = QString("Modell %1").arg(n);
        r.vin = "WVWZZZ1JZXW" + name;
        r.year = "2004";
        r.colour = "silber";
        // Owners repeat after 400 vehicles: 1 and 401 both get "Kunde 1".
        r.owner = QString("Kunde %1").arg(n % 400);
        r.plate = "M-XY " + name;
        // Every third vehicle is of kind 2, so 1999 vehicles give 1333 of kind 1 and 666 of kind
        // 2.
        r.kind = n % 3 ? "1" : "2";
        r.note = {"Inspektion", "Zündkerzen neu"};
        store.writeRecord(name, r);
    }
}

}  // namespace zk::bench
