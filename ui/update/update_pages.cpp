/*
 * Compares the requested id with the one page and the one sheet built here; only the sheet
 * receives the services, which its main menu button needs.
 */
#include "ui/update/update_pages.h"

#include "ui/update/update_page.h"
#include "ui/update/update_sheet.h"

namespace zk::ui {

PageFrame* buildUpdatePage(zk::Page page, [[maybe_unused]] WindowServices& services,
                           QWidget* parent) {
    return page == zk::Page::update ? new UpdatePage(parent) : nullptr;
}

SideSheet* buildUpdateSheet(zk::Sheet sheet, WindowServices& services, QWidget* parent) {
    return sheet == zk::Sheet::TabSheet12 ? new UpdateSheet(services, parent) : nullptr;
}

}  // namespace zk::ui
