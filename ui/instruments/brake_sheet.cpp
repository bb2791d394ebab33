/*
 * Stacks the main menu button, the help button and the slot for "Merken" at the top of the side
 * sheet.
 */
#include "ui/instruments/brake_sheet.h"

#include "ui/kit/help_table.h"
#include "ui/kit/page_kit.h"
#include "ui/kit/sheet_kit.h"

namespace zk::ui {

BrakeSheet::BrakeSheet(WindowServices& services, QWidget* parent)
    : SideSheet(zk::Sheet::TabSheet10, parent) {
    auto* column = sheetColumn(this);
    column->addWidget(mainMenuButton("BrakeMainMenu", services, this));
    help_ = makeButton("JvXPButton73", "Hilfe", this);
    column->addWidget(help_);
    addFeatureSlot(FeatureSlot::Keep, column);  // "Merken"
    column->addStretch(1);
    // The lambda keeps a reference to `services`, which therefore has to outlive this sheet.
    connect(help_, &QPushButton::clicked, this,
            [&services] { openHelpOf(services, "JvXPButton73"); });
}

}  // namespace zk::ui
