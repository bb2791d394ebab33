/*
 * Stacks the thermometer's controls in one column. The sheet does not print by itself: it forwards
 * the click as printRequested, and Instruments opens the preview.
 */
#include "ui/instruments/temperature_sheet.h"

#include "ui/kit/page_kit.h"
#include "ui/kit/sheet_kit.h"

namespace zk::ui {

TemperatureSheet::TemperatureSheet(WindowServices& services, QWidget* parent)
    : SideSheet(zk::Sheet::TabSheet9, parent) {
    auto* column = sheetColumn(this);
    column->addWidget(mainMenuButton("TemperatureMainMenu", services, this));
    auto* print = makeButton("TemperaturePrint", "Ausdruck", this);
    column->addWidget(print);
    addFeatureSlot(FeatureSlot::Keep, column);  // "Merken"
    connect(print, &QPushButton::clicked, this, &TemperatureSheet::printRequested);
    // The hold row works on the same temperatureHold state that Instruments hands to the
    // thermometer mode.
    holdLamp_ = addHoldRow(column, "JvLED5", "TemperatureHoldButton",
                           services.state().temperatureHold, this)
                    .lamp;
    column->addStretch(1);
}

}  // namespace zk::ui
