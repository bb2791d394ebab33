/*
 * Fills the side sheet with a single button, held at the top by the stretch below it.
 */
#include "ui/vehicles/vehicles_sheet.h"

#include "ui/kit/page_kit.h"
#include "ui/kit/sheet_kit.h"

namespace zk::ui {

VehiclesSheet::VehiclesSheet(QWidget* parent) : SideSheet(zk::Sheet::TabSheet13, parent) {
    auto* column = sheetColumn(this);
    mainMenu_ = makeButton("JvXPButton84", "Hauptmenu", this);
    column->addWidget(mainMenu_);
    column->addStretch(1);
}

}  // namespace zk::ui
