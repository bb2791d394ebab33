/*
 * Fills the side sheet with a single main menu button, which the stretch below it keeps at the
 * top.
 */
#include "ui/setup/setup_sheet.h"

#include "ui/kit/page_kit.h"
#include "ui/kit/sheet_kit.h"

namespace zk::ui {

SetupSheet::SetupSheet(WindowServices& services, QWidget* parent)
    : SideSheet(zk::Sheet::TabSheet11, parent) {
    auto* column = sheetColumn(this);
    column->addWidget(mainMenuButton("SetupMainMenu", services, this));
    column->addStretch(1);
}

}  // namespace zk::ui
