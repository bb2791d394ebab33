/*
 * Compares the id with those built here and constructs a new widget on a match. InfoPage gets no
 * services, since it sends nothing and reports its link by signal.
 */
#include "ui/setup/setup_pages.h"

#include "ui/setup/info_page.h"
#include "ui/setup/setup_page.h"
#include "ui/setup/setup_sheet.h"

namespace zk::ui {

PageFrame* buildSetupPage(zk::Page page, WindowServices& services, QWidget* parent) {
    if (page == zk::Page::info) return new InfoPage(parent);
    return page == zk::Page::setup ? new SetupPage(services, parent) : nullptr;
}

SideSheet* buildSetupSheet(zk::Sheet sheet, WindowServices& services, QWidget* parent) {
    return sheet == zk::Sheet::TabSheet11 ? new SetupSheet(services, parent) : nullptr;
}

}  // namespace zk::ui
