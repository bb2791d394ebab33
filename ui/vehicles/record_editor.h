#pragma once
// What the vehicle page asks of the vehicle data dialog (TForm2), and of the message boxes; the
// page's tests stand fakes in for both.
#include <QString>

#include "vehicles/vehicle_record.h"

namespace zk::ui {

// The dialog's captions, which the tree also uses (they follow the language).
struct VehicleCaptions {
    QString bike = QStringLiteral("Bike");
    QString car = QStringLiteral("Car");
    QString model = QStringLiteral("Modell");
    QString vin = QStringLiteral("VIN");
    QString year = QStringLiteral("Baujahr");
    QString colour = QStringLiteral("Farbe");
    QString owner = QStringLiteral("Name");
    QString plate = QStringLiteral("Kennzeichen");
};

class RecordEditor {
  public:
    virtual ~RecordEditor() = default;
    virtual VehicleCaptions captions() const = 0;
    // The six fields and the note empty, "Bike" chosen.
    virtual void clearFields() = 0;
    // Fields from the record; "Car" only for kind "2"; the note without blank lines at its ends.
    virtual void fill(const zk::vehicles::VehicleRecord& record) = 0;
    // Fields trimmed, kind "1" or "2", the note's lines as they stand.
    virtual zk::vehicles::VehicleRecord record() const = 0;
    // Shows the dialog modally: 1 after "Speichern", -1 after "Abbruch".
    virtual int showModal() = 0;
};

class VehiclePrompts {
  public:
    virtual ~VehiclePrompts() = default;
    virtual void message(const QString& text) = 0;
    // Yes / No; true only for Yes.
    virtual bool confirm(const QString& question) = 0;
};

}  // namespace zk::ui
