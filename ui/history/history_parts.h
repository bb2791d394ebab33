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
#include "ui/history/report_layout.h"
#include "ui/kit/chart_print.h"
#include "vacuum/vacuum_pipeline.h"

class QBoxLayout;
class QPushButton;

namespace zk::ui {
class WindowServices;
}

namespace zk::ui::history {

class BeforeAfterPage;

// The rows other features leave for history's controls (any may be missing).
struct HistorySlots {
    QBoxLayout* differential = nullptr;  // TabSheet4: before, after, "Vorher/Nachher", kept line
    QBoxLayout* voltmeter = nullptr;     // TabSheet6, shared: "Merken" on the voltmeter page only
    QBoxLayout* dwell = nullptr;         // TabSheet8
    QBoxLayout* thermometer = nullptr;   // TabSheet9
    QBoxLayout* brake = nullptr;         // TabSheet10
    QBoxLayout* vehiclePage = nullptr;   // "Bericht" beside "Lösche"
};

struct HistoryHooks {
    QWidget* window = nullptr;               // parent of messages, owner of the texts
    std::function<QString()> vehicleFolder;  // CurrentVehicleFolder
    // The vehicle selected in the vehicle page's tree (the one "Lösche" acts on); empty: none.
    std::function<QString()> selectedVehicleFolder;
    std::function<QStringList()> personalisation;  // the tester's display lines, when known
    std::function<bool()> live;                    // live values: the tester connected, no playback
    std::function<QDateTime()> clock;              // now, unless a test says otherwise
};

class HistoryParts : public QObject {
    Q_OBJECT
  public:
    HistoryParts(WindowServices& services, HistoryHooks hooks, zk::vacuum::VacuumPipeline& pipeline,
                 zk::modes::InstrumentReadings& readings, BeforeAfterPage* page,
                 QObject* parent = nullptr);

    // Puts the buttons into the rows the side sheets and the vehicle page leave for them.
    void addControls(const HistorySlots& rows);

    void keepBefore();
    void keepAfter();
    void keepReading(std::initializer_list<zk::modes::Instrument> instruments);
    void showBeforeAfter();
    // The guide said "done": its "after" with the layout and each screw's difference, told on the
    // kept line like any other.
    void keepGuidedAfter(const zk::vacuum::VacuumSnapshot& snapshot,
                         const zk::guide::ScrewLayout& layout);
    // The guide measured its first state: kept as the "before" with the guide's screws when the
    // latest visit has no "before" yet (never while the values are not live). True when kept.
    bool keepGuidedBefore(const zk::vacuum::VacuumSnapshot& snapshot,
                          const zk::guide::ScrewLayout& layout);
    // "Bericht": the report of the vehicle selected in the tree (else the chosen one; with none,
    // after asking, an anonymous one of "other"). Asks for the odometer reading, the work done
    // and a remark, saves "Report/yyyy-mm-dd-hh-nn.pdf" in the vehicle folder (never over an
    // earlier one) and opens the preview. Returns the saved file, empty when none was made.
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
    void setClock(std::function<QDateTime()> clock) { hooks_.clock = std::move(clock); }
    // How often the journal was read, for the page and the report.
    int journalReads() const { return journalReads_; }

  private:
    QString text(const char* name) const;
    void tell(const QString& message) const;
    void tellLater(const QString& message);
    QString failureText(const zk::history::AppendResult& result) const;
    void keepState(bool before);
    QPushButton* addKeepButton(QBoxLayout* slot, const char* name,
                               std::vector<zk::modes::Instrument> instruments);
    void showKept(const char* what, const zk::history::AppendResult& result);
    void showKeptAt(const char* what, const QString& at);
    void refreshPage();
    VehicleLines vehicleLines(const QString& folder) const;
    QStringList workshopLines() const;
    QDateTime now() const;
    const zk::history::JournalContents& readJournal(const QString& folder);
    QString reportFolder() const;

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
    zk::history::JournalReader journal_;
    int journalReads_ = 0;
};

}  // namespace zk::ui::history
