#pragma once
// What the buttons of the vacuum sheets do: navigation, help, the fixed channel, the view
// choice, starting, holding and clearing the synchronisation log, line widths, printing,
// laying out the pages and entering the vacuum display. Actions that need the pipeline do
// nothing until setPipeline() was called.
#include <QObject>
#include <functional>

#include "ui/kit/window_services.h"
#include "ui/vacuum/vacuum_layout.h"
#include "ui/vacuum/vacuum_widgets.h"

namespace zk::vacuum {
class VacuumPipeline;
}

namespace zk::ui::vacuum {

class VacuumActions : public QObject {
    Q_OBJECT
  public:
    VacuumActions(WindowServices& services, const VacuumWidgets& widgets);
    void setPipeline(zk::vacuum::VacuumPipeline& pipeline) { pipeline_ = &pipeline; }

    // Message boxes and print previews go through these, so tests can answer them.
    std::function<void(const QString& text)> showMessage;
    std::function<void(QWidget* chart, bool curves)> runPrintPreview;

    void returnToMainMenu();
    void openHelp();
    // The differential sheet stays beside the before/after page, whose help is its own.
    void openDifferentialSheetHelp();
    void fixedChannelClick(int n);  // Klappe0Click: "FIX- n", then SET_FIXIERTE_KLAPPE(n)
    void openDifferential();        // " Differenzdruck"
    void showBarsView();            // RadioButton7 checked
    void showGaugesView();          // RadioButton8 checked
    void backToCurves();            // "Anzeige Unterdruck" on TabSheet4 and TabSheet5
    void startSyncLog();            // "Synchronlog"
    void toggleSyncLogHold();       // "Anzeige festhalten"
    void clearSyncLog();            // "Anzeige löschen"
    void spinEdit1Change();
    void spinEdit2Change();
    void printCurves();  // "Druck"
    void printLog();     // "Ausdruck"
    void formResize();
    void enterVacuumDisplay();

  private:
    void showHoldLamp();

    WindowServices& services_;
    VacuumWidgets w_;
    zk::vacuum::VacuumPipeline* pipeline_ = nullptr;
};

}  // namespace zk::ui::vacuum
