/*
 * Builds the widgets of the vacuum pages and joins them to the code that fills them and the code
 * that answers their buttons. The constructor creates pages and sheets into one bundle, builds the
 * display and the actions over that bundle, then connects the signals. Values reach the widgets
 * through the display, while clicks and spin box changes go to the actions object. The pipeline
 * arrives later through setPipeline(), because it is itself built over the display.
 */
#include "ui/vacuum/vacuum_pages.h"

#include <QPushButton>

#include "ui/vacuum/curves_page.h"
#include "ui/vacuum/curves_sheet.h"
#include "ui/vacuum/differential_page.h"
#include "ui/vacuum/differential_sheet.h"
#include "ui/vacuum/round_gauges_page.h"
#include "ui/vacuum/sync_log_page.h"
#include "ui/vacuum/sync_log_sheet.h"

namespace zk::ui::vacuum {

// The order matters: the bundle must be complete before the display and the actions receive it,
// and wire() uses the sheets, two of the pages and actions_ as the receiver of the signals.
VacuumPages::VacuumPages(WindowServices& services, QWidget* pageParent, QWidget* sheetParent) {
    w_.curves = new CurvesPage(pageParent);
    w_.differential = new DifferentialPage(pageParent);
    w_.gauges = new RoundGaugesPage(pageParent);
    w_.log = new SyncLogPage(pageParent);
    w_.curvesSheet = new CurvesSheet(sheetParent);
    w_.differentialSheet = new DifferentialSheet(sheetParent);
    w_.logSheet = new SyncLogSheet(sheetParent);
    display_ = std::make_unique<VacuumDisplay>(services, w_);
    actions_ = std::make_unique<VacuumActions>(services, w_);
    wire();
}

VacuumPages::~VacuumPages() = default;

void VacuumPages::setPipeline(zk::vacuum::VacuumPipeline& pipeline) {
    actions_->setPipeline(pipeline);
}

PageFrame* VacuumPages::page(zk::Page page) const {
    switch (page) {
        case zk::Page::anzeigeunterdruck:
            return w_.curves;
        case zk::Page::differenzdruck:
            return w_.differential;
        case zk::Page::differenzdruck2:
            return w_.gauges;
        case zk::Page::synchronlog:
            return w_.log;
        default:
            return nullptr;
    }
}

// Three sheets serve four pages: the differential sheet carries the choice between bars and round
// gauges, so the gauge page has no sheet of its own here.
SideSheet* VacuumPages::sheet(zk::Sheet sheet) const {
    switch (sheet) {
        case zk::Sheet::TabSheet3:
            return w_.curvesSheet;
        case zk::Sheet::TabSheet4:
            return w_.differentialSheet;
        case zk::Sheet::TabSheet5:
            return w_.logSheet;
        default:
            return nullptr;
    }
}

// The round gauges take their captions from four labels of the differential page, so that page
// must have applied its texts before the labels are read. A label that is not found leaves its
// caption empty.
void VacuumPages::applyHiddenTexts() {
    w_.curves->applyHiddenTexts();
    w_.differential->applyHiddenTexts();
    w_.log->applyHiddenTexts();
    std::array<QString, 4> names;
    const std::array<const char*, 4> labels{"Label32", "Label33", "Label34", "Label108"};
    for (size_t k = 0; k < 4; ++k)
        if (auto* label = w_.differential->findChild<QLabel*>(labels[k])) names[k] = label->text();
    w_.gauges->setCaptions(names);
}

void VacuumPages::wire() {
    VacuumActions* a = actions_.get();
    // Buttons are looked up by object name, and a name that is not found is skipped without a
    // message; renaming a button therefore disconnects it silently. With the actions object as
    // receiver, Qt drops the connection when that object is destroyed.
    auto onClick = [a](QWidget* sheet, const char* name, void (VacuumActions::*action)()) {
        if (auto* button = sheet->findChild<QPushButton*>(name))
            QObject::connect(button, &QPushButton::clicked, a, action);
    };
    QWidget* s3 = w_.curvesSheet;
    onClick(s3, "JvXPButton1", &VacuumActions::returnToMainMenu);
    onClick(s3, "JvXPButton52", &VacuumActions::openHelp);
    onClick(s3, "JvXPButton59", &VacuumActions::printCurves);
    onClick(s3, "JvXPButton53", &VacuumActions::openDifferential);
    onClick(s3, "JvXPButton57", &VacuumActions::startSyncLog);
    QObject::connect(w_.curvesSheet, &CurvesSheet::fixedChannelClicked, a,
                     &VacuumActions::fixedChannelClick);
    QWidget* s4 = w_.differentialSheet;
    onClick(s4, "TabSheet4Hauptmenu", &VacuumActions::returnToMainMenu);
    onClick(s4, "TabSheet4Hilfe", &VacuumActions::openDifferentialSheetHelp);
    onClick(s4, "TabSheet4AnzeigeUnterdruck", &VacuumActions::backToCurves);
    // A radio button emits toggled when it goes off as well as on. Without the test on `on`, one
    // switch between bars and gauges would open both views.
    QObject::connect(w_.differentialSheet->barsChoice(), &QRadioButton::toggled, a, [a](bool on) {
        if (on) a->showBarsView();
    });
    QObject::connect(w_.differentialSheet->gaugesChoice(), &QRadioButton::toggled, a, [a](bool on) {
        if (on) a->showGaugesView();
    });
    QWidget* s5 = w_.logSheet;
    onClick(s5, "TabSheet5Hauptmenu", &VacuumActions::returnToMainMenu);
    onClick(s5, "TabSheet5Hilfe", &VacuumActions::openHelp);
    onClick(s5, "TabSheet5AnzeigeUnterdruck", &VacuumActions::backToCurves);
    onClick(s5, "TabSheet5Ausdruck", &VacuumActions::printLog);
    onClick(s5, "TabSheet5Festhalten", &VacuumActions::toggleSyncLogHold);
    onClick(s5, "TabSheet5Loeschen", &VacuumActions::clearSyncLog);
    // valueChanged also fires when code sets a different value, not just when the user does.
    QObject::connect(w_.curves->spinEdit1(), &QSpinBox::valueChanged, a,
                     &VacuumActions::spinEdit1Change);
    QObject::connect(w_.log->spinEdit2(), &QSpinBox::valueChanged, a,
                     &VacuumActions::spinEdit2Change);
}

}  // namespace zk::ui::vacuum
