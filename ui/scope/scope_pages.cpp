/*
 * Turns an id into a newly built widget on each call, so a caller that wants one shared page has
 * to keep the pointer.
 */
#include "ui/scope/scope_pages.h"

#include "ui/scope/oszi_page.h"
#include "ui/scope/scope_sheet.h"

namespace zk::ui {

PageFrame* buildScopePage(zk::Page page, WindowServices& services, QWidget* parent) {
    return page == zk::Page::Oszi ? new OsziPage(services, parent) : nullptr;
}

SideSheet* buildScopeSheet(zk::Sheet sheet, WindowServices& services, QWidget* parent) {
    return sheet == zk::Sheet::TabSheet7 ? new ScopeSheet(services, parent) : nullptr;
}

}  // namespace zk::ui
