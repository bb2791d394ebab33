#pragma once
// The vehicle store: one numbered folder per vehicle below the vehicles folder, each with its
// "Data.zrf" record and its media. Nothing is cached; every call reads the disk again.
// VehicleStore is what the vehicle page asks of it (a fake stands in for it in tests);
// FolderStore keeps the vehicles on disk.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "vehicles/vehicle_record.h"

namespace zk::vehicles {

// The texts shown for the store's failures.
inline constexpr char kNumberError[] = "Fehler bei GET_NUMBER";
inline constexpr char kPathError[] = "Fehler bei GET_PATH";
inline constexpr char kListError[] = "Fehler bei Pfadzuweisung!";

// The folder that holds what is made while no vehicle is chosen; never listed as a vehicle.
inline constexpr char kOtherFolder[] = "other";
inline constexpr int kLastNumber = 1999;

struct FolderListing {
    QStringList names;   // sub-folders in folder order
    bool listed = true;  // false: the vehicles folder could not be read (kListError)
};

struct NewFolder {
    QString name;   // empty when none was made
    QString error;  // kNumberError or kPathError; empty also when every number is taken
};

class VehicleStore {
  public:
    virtual ~VehicleStore() = default;
    virtual QString vehiclesFolder() const = 0;
    virtual FolderListing listFolders() const = 0;
    // The folder's record; nothing when it holds no "Data.zrf", it is no regular file (a FIFO is
    // never waited for) or it cannot be read; a record marked damaged (empty fields) when the
    // file is larger than kMaxRecordBytes.
    virtual std::optional<VehicleRecord> readRecord(const QString& folder) const = 0;
    // Replaces the folder's "Data.zrf" as a whole; false when it could not be saved or would be
    // larger than kMaxRecordBytes (the old file then stays).
    virtual bool writeRecord(const QString& folder, const VehicleRecord& record) = 0;
    virtual NewFolder createVehicleFolder() = 0;
    // Deletes the folder's files and the reports the program made there ("Report"), then the
    // folder when it is empty; media sub-folders stay.
    // A vehicle folder that is a link loses the link only. False when the folder could not be
    // listed (kListError); the folder removal is still tried.
    virtual bool deleteVehicle(const QString& folder) = 0;
};

struct NumberSearch {
    int number = 0;      // the first free number, 0 when 1 to 1999 are all taken
    bool error = false;  // the vehicles folder could not be looked through
};

// The names of the sub-folders of a folder; nothing when the folder cannot be read.
using SubFolderReader = std::function<std::optional<QStringList>(const QString& folder)>;
std::optional<QStringList> readSubFolders(const QString& folder);

class FolderStore : public VehicleStore {
  public:
    explicit FolderStore(QString vehiclesFolder, SubFolderReader readSubFolders = {});

    QString vehiclesFolder() const override { return root_; }
    FolderListing listFolders() const override;
    std::optional<VehicleRecord> readRecord(const QString& folder) const override;
    bool writeRecord(const QString& folder, const VehicleRecord& record) override;
    NewFolder createVehicleFolder() override;
    bool deleteVehicle(const QString& folder) override;

    // The first number n from 1 to 1999 with no folder n; a file named n does not take it.
    NumberSearch GET_NUMBER() const;
    // Makes folder n; false when it cannot be made (also when a file has that name).
    bool GET_PATH(int number) const;
    // The path of a vehicle folder (no separator at its end).
    QString folderPath(const QString& folder) const;

  private:
    QString root_;
    SubFolderReader read_sub_folders_;
};

// A folder name from the tree names one folder directly below the vehicles folder.
bool isPlainFolderName(const QString& name);

}  // namespace zk::vehicles
