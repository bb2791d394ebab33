/*
 * Builds four side sheets on one pattern: the main menu button first, then the sheet's own button
 * if it has one, and a stretch that keeps them at the top. Help is opened directly through the
 * window services, while the download click is passed on as a signal.
 */
#include "ui/sheets/simple_sheets.h"

#include "ui/help_table.h"
#include "ui/pages/page_kit.h"
#include "ui/sheets/sheet_kit.h"

namespace zk::ui {

BrakeSheet::BrakeSheet(WindowServices& services, QWidget* parent)
    : SideSheet(zk::Sheet::TabSheet10, parent) {
    auto* column = sheetColumn(this);
    column->addWidget(mainMenuButton("BrakeMainMenu", services, this));
    help_ = makeButton("JvXPButton73", "Hilfe", this);
    column->addWidget(help_);
    column->addStretch(1);
    // The name is passed as text and not read from the button, so renaming the button leaves this
    // string unchanged. services has to outlive the sheet.
    connect(help_, &QPushButton::clicked, this,
            [&services] { openHelpOf(services, "JvXPButton73"); });
}

SetupSheet::SetupSheet(WindowServices& services, QWidget* parent)
    : SideSheet(zk::Sheet::TabSheet11, parent) {
    auto* column = sheetColumn(this);
    column->addWidget(mainMenuButton("SetupMainMenu", services, this));
    column->addStretch(1);
}

UpdateSheet::UpdateSheet(WindowServices& services, QWidget* parent)
    : SideSheet(zk::Sheet::TabSheet12, parent) {
    auto* column = sheetColumn(this);
    column->addWidget(mainMenuButton("UpdateMainMenu", services, this));
    download_ = makeButton("JvXPButton5", "Download Software", this);
    column->addWidget(download_);
    column->addStretch(1);
    connect(download_, &QPushButton::clicked, this, &UpdateSheet::downloadClicked);
}

// Has no window services to give to mainMenuButton(), so it makes a plain button and exposes it
// through mainMenu() for connecting.
VehiclesSheet::VehiclesSheet(QWidget* parent) : SideSheet(zk::Sheet::TabSheet13, parent) {
    auto* column = sheetColumn(this);
    mainMenu_ = makeButton("JvXPButton84", "Hauptmenu", this);
    column->addWidget(mainMenu_);
    column->addStretch(1);
}

}  // namespace zk::ui
