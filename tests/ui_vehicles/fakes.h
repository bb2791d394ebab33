/*
 * In-memory replacements that let the page tests run without vehicle files or modal windows. A
 * test sets the answers beforehand in public fields, lets the controller call the interfaces, then
 * reads the logs of what was written, deleted, shown or asked. The store keeps folders and records
 * apart, so a folder can exist without a record.
 */
#pragma once
// Stand-ins for the vehicle store, the vehicle data dialog and the message boxes.
#include <QDir>
#include <QMap>
#include <QStringList>
#include <functional>

#include "ui/vehicles/record_editor.h"
#include "vehicles/folder_order.h"
#include "vehicles/vehicle_store.h"

namespace zk::ui::test {

using zk::vehicles::VehicleRecord;

inline VehicleRecord record(const QString& model, const QString& owner, const QString& plate,
                            const QString& kind) {
    VehicleRecord r;
    r.model = model;
    r.owner = owner;
    r.plate = plate;
    r.kind = kind;
    r.vin = "VIN-" + model;
    r.year = "1999";
    r.colour = "rot";
    return r;
}

class FakeStore : public zk::vehicles::VehicleStore {
  public:
    QStringList folders;                   // every sub-folder, with or without record
    QMap<QString, VehicleRecord> records;  // those with a Data.zrf
    QStringList written, deleted;
    QString nextError;
    // False plays a folder that could not be read; the names are still delivered with it.
    bool listed = true;

    void add(const QString& folder, const VehicleRecord& r) {
        folders << folder;
        records[folder] = r;
    }

    // An existing folder, so entering the page makes nothing.
    QString vehiclesFolder() const override { return QDir::tempPath(); }
    // Sorts a copy, so the folders field keeps the order of insertion.
    zk::vehicles::FolderListing listFolders() const override {
        QStringList names = folders;
        zk::vehicles::sortFolders(names);
        return {names, listed};
    }
    std::optional<VehicleRecord> readRecord(const QString& f) const override {
        if (!records.contains(f)) return std::nullopt;
        return records[f];
    }
    // Does not add the folder to the list: a record written to an unlisted folder stays out of
    // listFolders().
    bool writeRecord(const QString& f, const VehicleRecord& r) override {
        written << f;
        records[f] = r;
        return true;
    }
    zk::vehicles::NewFolder createVehicleFolder() override {
        // The error stays set, so each further call fails too until the test clears it.
        if (!nextError.isEmpty()) return {{}, nextError};
        // Takes the lowest free number and lists it at once: with "1" present the result is "2".
        for (int n = 1;; ++n)
            if (!folders.contains(QString::number(n))) {
                folders << QString::number(n);
                return {QString::number(n), {}};
            }
    }
    bool deleteVehicle(const QString& f) override {
        deleted << f;
        records.remove(f);
        folders.removeAll(f);
        return true;
    }
};

class FakeEditor : public RecordEditor {
  public:
    VehicleCaptions caps;
    std::optional<VehicleRecord> filled;
    bool cleared = false;
    int shown = 0;
    // -1 is the dialog's result for cancel and 1 the one for save, so an untouched fake cancels.
    int result = -1;
    VehicleRecord entered;

    VehicleCaptions captions() const override { return caps; }
    void clearFields() override { cleared = true; }
    void fill(const VehicleRecord& r) override { filled = r; }
    VehicleRecord record() const override { return entered; }
    int showModal() override {
        ++shown;
        return result;
    }
};

class FakePrompts : public VehiclePrompts {
  public:
    QStringList messages, questions;
    bool answer = false;
    void message(const QString& t) override { messages << t; }
    bool confirm(const QString& q) override {
        questions << q;
        return answer;
    }
};

}  // namespace zk::ui::test
