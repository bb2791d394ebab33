#pragma once
// TForm2, the vehicle data dialog "Fahrzeug Daten": kind (Bike / Car), vehicle, owner and note of
// one record. Made once at program start and kept hidden until "Neu" or "Ändern" shows it
// modally. Its result is 1 after "Speichern" and -1 after "Abbruch".
#include <QDialog>

#include "ui/vehicles/record_editor.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace zk::ui {

class TForm2 : public QDialog, public RecordEditor {
    Q_OBJECT
  public:
    explicit TForm2(QWidget* parent = nullptr);

    VehicleCaptions captions() const override;
    void clearFields() override;
    void fill(const zk::vehicles::VehicleRecord& record) override;
    zk::vehicles::VehicleRecord record() const override;
    int showModal() override;

    int modalResult() const { return result_; }
    // The empty row below the note where the window puts the screw layout's chooser.
    QBoxLayout* layoutRow() const { return layoutRow_; }
    // Tests see the model message as the signal modelMissing instead of a message box.
    void setQuietMessages(bool quiet) { quiet_ = quiet; }
    // "Speichern": with an empty model the text of Label8 is shown and the dialog stays open.
    void saveClicked();
    void cancelClicked();

  public slots:
    // Escape ends the dialog like "Abbruch".
    void reject() override;

  signals:
    void modelMissing(const QString& text);

  private:
    void buildKindGroup();
    void buildVehicleGroup();
    void buildOwnerGroup();
    void buildNoteGroup();
    QLineEdit* addField(QWidget* group, const char* labelName, const QString& caption,
                        const char* editName, int row, int width);

    int result_ = -1;
    bool quiet_ = false;
    QRadioButton* bike_ = nullptr;
    QRadioButton* car_ = nullptr;
    QLabel* label8_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
    QBoxLayout* layoutRow_ = nullptr;
};

}  // namespace zk::ui
