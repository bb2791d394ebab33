/*
 * Builds the side column of buttons and the curve style panel, and wires the clicks. Help clicks
 * go to openHelpOf, which picks the document, while a print click is only passed on as
 * printRequested. The panel's boxes are not connected here; owners reach them through the
 * accessors.
 */
#include "ui/kit/diagnosis_sheet.h"

#include <QFormLayout>

#include "ui/kit/colour_box.h"
#include "ui/kit/help_table.h"
#include "ui/kit/page_kit.h"
#include "ui/kit/sheet_kit.h"

namespace zk::ui {

DiagnosisSheet::DiagnosisSheet(WindowServices& services, QWidget* parent)
    : SideSheet(zk::Sheet::TabSheet6, parent) {
    auto* column = sheetColumn(this);
    mainMenu_ = mainMenuButton("JvXPButton29", services, this);
    help_ = makeButton("JvXPButton30", "Hilfe", this);
    print_ = makeButton("JvXPButton24", "Ausdruck", this);
    abs_ = makeButton("JvXPButton3", "ABS Technik", this);
    for (QPushButton* b : {mainMenu_, help_, print_, abs_}) column->addWidget(b);
    addFeatureSlot(FeatureSlot::Keep, column);  // the voltmeter's "Merken"
    column->addSpacing(8);
    column->addWidget(buildCurvePanel());
    column->addStretch(1);

    // The page is looked up at the click, not here, so this one button opens M02 on one page and
    // M04 on another. The lambda holds services by reference, so services must outlive the sheet's
    // clicks.
    connect(help_, &QPushButton::clicked, this,
            [&services] { openHelpOf(services, "JvXPButton30"); });
    connect(abs_, &QPushButton::clicked, this,
            [&services] { openHelpOf(services, "JvXPButton3"); });
    connect(print_, &QPushButton::clicked, this, &DiagnosisSheet::printRequested);
}

QWidget* DiagnosisSheet::buildCurvePanel() {
    panel9_ = new QWidget(this);
    panel9_->setObjectName("Panel9");
    auto* form = new QFormLayout(panel9_);
    form->setContentsMargins(0, 0, 0, 0);
    colour_ = new ColourBox("ColSel1", QColor(0, 255, 0), panel9_);
    width_ = new QSpinBox(panel9_);
    width_->setObjectName("SpinEdit6");
    // The spin box clamps to this range, so readers of curveWidth get 1, 2 or 3.
    width_->setRange(1, 3);
    width_->setValue(1);
    // The captions are the boxes' buddies, so a screen reader names the boxes by them.
    addCaptionedRow(form, makeLabel("Panel9_colour", "Farbe", panel9_), colour_);
    addCaptionedRow(form, makeLabel("Panel9_width", "Breite", panel9_), width_);
    return panel9_;
}

}  // namespace zk::ui
