/*
 * Turns button clicks into device commands, pipeline calls and page changes. Where an action needs
 * several of these, the command goes out first, the pipeline follows and the page is shown last.
 * The hold state lives in the shared application state, and the lamp is set from there.
 */
#include "ui/vacuum/vacuum_actions.h"

#include <QMessageBox>

#include "protocol/commands.h"
#include "ui/kit/chart_style.h"
#include "ui/kit/help_table.h"
#include "ui/vacuum/curves_page.h"
#include "ui/vacuum/curves_sheet.h"
#include "ui/vacuum/differential_page.h"
#include "ui/vacuum/differential_sheet.h"
#include "ui/vacuum/round_gauges_page.h"
#include "ui/vacuum/sync_log_page.h"
#include "ui/vacuum/sync_log_sheet.h"
#include "vacuum/vacuum_pipeline.h"

namespace zk::ui::vacuum {

VacuumActions::VacuumActions(WindowServices& services, const VacuumWidgets& widgets)
    : services_(services), w_(widgets) {
    showMessage = [this](const QString& text) {
        QMessageBox::information(w_.curves->window(), QStringLiteral("ZELKOR-II"), text);
    };
    runPrintPreview = [this](QWidget* chart, bool curves) {
        // The cast is unchecked, so the widget passed to runPrintPreview must be a QCustomPlot.
        printChart(static_cast<QCustomPlot*>(chart), services_.vehicleTitle(), curves,
                   chart->window());
    };
}

void VacuumActions::returnToMainMenu() {
    services_.returnToMainMenu();
}

void VacuumActions::openHelp() {
    openHelpOf(services_, "JvXPButton52");
}

void VacuumActions::openDifferentialSheetHelp() {
    openHelpOf(services_, "TabSheet4Hilfe");
}

void VacuumActions::fixedChannelClick(int n) {
    // Accepts 0 as well as channels 1 to 4; startSyncLog() reads 0 as no fixed channel.
    if (n < 0 || n > 4) return;
    // The command is sent even without a pipeline; only the display part depends on it.
    services_.sendCommand(zk::cmd::fix(n));
    if (pipeline_) pipeline_->setFixedChannelDisplay(n);
}

void VacuumActions::openDifferential() {
    // The radio button is set first, so that the choice on the sheet agrees with the bars page,
    // also when the round gauges were chosen last.
    w_.differentialSheet->barsChoice()->setChecked(true);
    services_.showPage(zk::Page::differenzdruck, zk::Sheet::TabSheet4);
}

void VacuumActions::showBarsView() {
    services_.showPage(zk::Page::differenzdruck, zk::Sheet::Keep);
}

void VacuumActions::showGaugesView() {
    services_.showPage(zk::Page::differenzdruck2, zk::Sheet::Keep);
}

void VacuumActions::backToCurves() {
    // The device is told to return to the vacuum display, as on entry, but gauges and fixed
    // channel are not reset here.
    services_.sendCommand(std::string(zk::cmd::kVacuum));
    services_.showPage(zk::Page::anzeigeunterdruck, zk::Sheet::TabSheet3);
}

void VacuumActions::startSyncLog() {
    if (!pipeline_) return;
    // The log needs a fixed channel. Without one, the text of Label42 is shown, or an empty
    // message if that label is missing, and neither command nor page change follows.
    if (pipeline_->state().fixedChannel == 0) {
        const auto* label42 = w_.curves->findChild<QLabel*>("Label42");
        showMessage(label42 ? label42->text() : QString());
        return;
    }
    services_.sendCommand(std::string(zk::cmd::kSyncLog));
    pipeline_->startSyncLog();
    // Comes after the pipeline call, because the lamp shows the hold flag as it stands then.
    showHoldLamp();
    services_.showPage(zk::Page::synchronlog, zk::Sheet::TabSheet5);
}

void VacuumActions::toggleSyncLogHold() {
    if (!pipeline_) return;
    pipeline_->toggleSyncLogHold();
    showHoldLamp();
}

void VacuumActions::clearSyncLog() {
    if (pipeline_) pipeline_->clearSyncLog();
}

void VacuumActions::showHoldLamp() {
    w_.logSheet->holdLed()->setOn(services_.state().syncLogHold);
}

void VacuumActions::spinEdit1Change() {
    w_.curves->setLineWidth(w_.curves->spinEdit1()->value());
}

void VacuumActions::spinEdit2Change() {
    w_.log->setLineWidth(w_.log->spinEdit2()->value());
}

void VacuumActions::printCurves() {
    runPrintPreview(w_.curves->chart1(), true);
}

void VacuumActions::printLog() {
    runPrintPreview(w_.log->chart10(), false);
}

void VacuumActions::formResize() {
    const QSize page = w_.curves->size();
    const QSize differentialBody = w_.differential->body()->size();
    // One calculation from the curves page serves both pages, so their geometry follows the same
    // window size.
    const VacuumLayout layout = vacuumLayout(page, differentialBody, panel22WidthFor(page.width()));
    w_.curves->applyLayout(layout);
    w_.gauges->applyLayout(layout);
}

// Lays out the pages before showing them. The line width is applied explicitly, because the spin
// box reports nothing when its value has not changed.
void VacuumActions::enterVacuumDisplay() {
    formResize();
    if (pipeline_) pipeline_->resetGauges();
    services_.sendCommand(std::string(zk::cmd::kVacuum));
    spinEdit1Change();
    if (pipeline_) pipeline_->setFixedChannelDisplay(0);
    services_.showPage(zk::Page::anzeigeunterdruck, zk::Sheet::TabSheet3);
}

}  // namespace zk::ui::vacuum
