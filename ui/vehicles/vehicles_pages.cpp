/*
 * Makes the widget for the one page and the one sheet it knows, and passes the parent on to it;
 * the services are accepted but not used.
 */
#include "ui/vehicles/vehicles_pages.h"

#include "ui/vehicles/vehicles_page.h"
#include "ui/vehicles/vehicles_sheet.h"

namespace zk::ui {

PageFrame* buildVehiclesPage(zk::Page page, [[maybe_unused]] WindowServices& services,
                             QWidget* parent) {
    return page == zk::Page::Fahrzeuge ? new VehiclesPage(parent) : nullptr;
}

SideSheet* buildVehiclesSheet(zk::Sheet sheet, [[maybe_unused]] WindowServices& services,
                              QWidget* parent) {
    return sheet == zk::Sheet::TabSheet13 ? new VehiclesSheet(parent) : nullptr;
}

}  // namespace zk::ui
