/*
 * Lays out the temperature sheet's controls in one column. A click on the print button only leaves
 * as printRequested, so printing is up to whoever connects to it, and the hold row's lamp is kept
 * in holdLamp_.
 */
#include "ui/sheets/temperature_sheet.h"

#include "ui/pages/page_kit.h"
#include "ui/sheets/sheet_kit.h"

namespace zk::ui {

TemperatureSheet::TemperatureSheet(WindowServices& services, QWidget* parent)
    : SideSheet(zk::Sheet::TabSheet9, parent) {
    auto* column = sheetColumn(this);
    column->addWidget(mainMenuButton("TemperatureMainMenu", services, this));
    auto* print = makeButton("TemperaturePrint", "Ausdruck", this);
    column->addWidget(print);
    connect(print, &QPushButton::clicked, this, &TemperatureSheet::printRequested);
    holdLamp_ = addHoldRow(column, "JvLED5", "TemperatureHoldButton",
                           services.state().temperatureHold, this)
                    .lamp;
    column->addStretch(1);
}

}  // namespace zk::ui
