/*
 * Stacks the main menu button above the download button and passes the latter's click on as
 * downloadClicked, so the sheet itself needs no download address.
 */
#include "ui/update/update_sheet.h"

#include "ui/kit/page_kit.h"
#include "ui/kit/sheet_kit.h"

namespace zk::ui {

UpdateSheet::UpdateSheet(WindowServices& services, QWidget* parent)
    : SideSheet(zk::Sheet::TabSheet12, parent) {
    auto* column = sheetColumn(this);
    column->addWidget(mainMenuButton("UpdateMainMenu", services, this));
    download_ = makeButton("JvXPButton5", "Download Software", this);
    column->addWidget(download_);
    column->addStretch(1);
    connect(download_, &QPushButton::clicked, this, &UpdateSheet::downloadClicked);
}

}  // namespace zk::ui
