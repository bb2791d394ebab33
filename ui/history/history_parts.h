#pragma once
// The main window's side of the vehicle history: "Vorher merken", "Nachher merken" and
// "Vorher/Nachher" on the differential sheet TabSheet4, "Merken" on the voltmeter, dwell,
// thermometer and brake-test sheets, "Bericht" on the vehicle page; the automatic "after" at
// "READY!" and the fault lists kept when a read or clear is over. Failures are told in a message
// box where the user acted; what the tester started (READY!, a fault list) is told once the
// receive step has returned, never inside it.
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <functional>

#include "history/history_keeper.h"
#include "modes/instrument_reading.h"
#include "protocol/message.h"
#include "protocol/pages.h"
#include "ui/chart_print.h"
#include "ui/history/report_layout.h"
#include "vacuum/vacuum_pipeline.h"

class QPushButton;

namespace zk::ui {
class WindowServices;
}

namespace zk::ui::history {

class BeforeAfterPage;

struct HistoryHooks {
    QWidget* window = nullptr;                     // parent of messages, owner of the texts
    std::function<QString()> vehicleFolder;        // CurrentVehicleFolder
    std::function<QStringList()> personalisation;  // the tester's display lines, when known
    std::function<QDateTime()> clock;              // now, unless a test says otherwise
};

class HistoryParts : public QObject {
    Q_OBJECT
  public:
    HistoryParts(WindowServices& services, HistoryHooks hooks, zk::vacuum::VacuumPipeline& pipeline,
                 zk::modes::InstrumentReadings& readings, BeforeAfterPage* page,
                 QObject* parent = nullptr);

    // Puts the buttons on the side sheets found in `sidePanel` and "Bericht" on the vehicle page.
    void addControls(QWidget* sidePanel, QWidget* vehiclePage);

    void keepBefore();
    void keepAfter();
    void keepReading(std::initializer_list<zk::modes::Instrument> instruments);
    void showBeforeAfter();
    // "Bericht": saves "Report/yyyy-mm-dd-hh-nn.pdf" in the vehicle folder and opens the preview.
    // Returns the saved file, empty when none was made.
    QString makeReport();
    // "*M20", "*M30", "*M400", "*M500" after the sequence handled them.
    void faultMessage(const zk::Message& message);
    void pageEntered(zk::Page page);

    // The workshop's name and address (a setting); empty: the tester's display lines.
    void setWorkshopLines(const QStringList& lines) { workshop_ = lines; }
    // How the report is previewed (a test passes a no-op).
    void setPreview(std::function<void(const PagePainter&)> preview) {
        preview_ = std::move(preview);
    }
    zk::history::HistoryKeeper& keeper() { return keeper_; }

  private:
    QString text(const char* name) const;
    void tell(const QString& message) const;
    void tellLater(const QString& message);
    QString failureText(const zk::history::AppendResult& result) const;
    void keepState(bool before);
    void showKept(const QString& what, const zk::history::AppendResult& result);
    void refreshPage();
    VehicleLines vehicleLines(const QString& folder) const;
    QStringList workshopLines() const;

    WindowServices& services_;
    HistoryHooks hooks_;
    zk::vacuum::VacuumPipeline& pipeline_;
    zk::modes::InstrumentReadings& readings_;
    QPointer<BeforeAfterPage> page_;
    zk::history::HistoryKeeper keeper_;
    QPointer<QLabel> status_;
    QPointer<QPushButton> voltmeterKeep_;
    QStringList workshop_;
    std::function<void(const PagePainter&)> preview_;
};

}  // namespace zk::ui::history
