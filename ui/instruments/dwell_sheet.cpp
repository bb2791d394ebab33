/*
 * Builds the cylinder side sheet and turns a button press into a new count text and a signal. The
 * sheet stores no count: the number lives in the closure that forms Label61 and reaches listeners
 * through cylinderCountChosen.
 */
#include "ui/instruments/dwell_sheet.h"

#include <QGridLayout>

#include "ui/kit/message_texts.h"
#include "ui/kit/page_kit.h"
#include "ui/kit/sheet_kit.h"
#include "ui/translation/formed_text.h"

namespace zk::ui {

DwellSheet::DwellSheet(WindowServices& services, QWidget* parent)
    : SideSheet(zk::Sheet::TabSheet8, parent) {
    auto* column = sheetColumn(this);
    column->addWidget(mainMenuButton("DwellMainMenu", services, this));
    addFeatureSlot(FeatureSlot::Keep, column);  // "Merken"
    column->addSpacing(8);
    column->addWidget(makeHeading("cylinderCaption", "Anzahl Zylinder", this));
    label62_ = makeHiddenLabel("Label62", "Zylinder", this);
    label61_ = makeLabel("Label61", QString(), this);
    // Both labels must exist by now, since this writes label61_ and reads label62_. It emits no
    // signal; the dwell mode gets its own 4 from Instruments::enterDwellPage.
    showCylinderCount(4);
    column->addWidget(label61_);
    auto* grid = new QGridLayout;
    grid->setSpacing(4);
    for (int n = 1; n <= 6; ++n) {
        auto* b = makeButton(QString("Cylinder%1").arg(n), QString::number(n), this);
        b->setMinimumSize(30, 32);
        // Three buttons to a row: n = 5 lands in row 1, column 1.
        grid->addWidget(b, (n - 1) / 3, (n - 1) % 3);
        connect(b, &QPushButton::clicked, this, [this, n] {
            showCylinderCount(n);
            emit cylinderCountChosen(n);
        });
    }
    column->addLayout(grid);
    column->addStretch(1);
}

void DwellSheet::showCylinderCount(int count) {
    formAnew(label61_, [this, count] {
        label61_->setText(countText(count, messageText(this, "msgCylinder"), label62_->text()));
    });
}

}  // namespace zk::ui
