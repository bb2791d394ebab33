/*
 * Switches the page area and the side panel and runs the hooks that go with entering a page.
 * Widgets are registered by enum value first, then shown by the same value.
 */
#include "ui/shell/navigation.h"

namespace zk::ui {

namespace {
template <typename F, typename... Args>
void call(const F& f, Args&&... args) {
    // Calling an empty std::function would throw, so an unset hook is skipped.
    if (f) f(std::forward<Args>(args)...);
}
}  // namespace

void runPageEntryActions(zk::Page page, const PageEntryHooks& hooks) {
    using zk::Page;
    if (page != Page::anzeigeunterdruck && page != Page::differenzdruck) call(hooks.closeRecording);
    call(hooks.clearHolds);
    if (page == Page::schliesswinkel) call(hooks.resetCylinderCount);
    if (page == Page::Voltage) call(hooks.resetVoltmeter);
    call(hooks.setReceiveEnabled, page != Page::update);
    if (page == Page::Temperatur) call(hooks.clearTemperatureHistory);
    call(hooks.checkHelp, page);
}

Navigation::Navigation(QStackedWidget* pane, QStackedWidget* sidePanel, PageEntryHooks hooks,
                       QObject* parent)
    : QObject(parent), pane_(pane), side_(sidePanel), hooks_(std::move(hooks)) {}

void Navigation::addPage(zk::Page page, QWidget* widget) {
    pages_[static_cast<int>(page)] = widget;
    pane_->addWidget(widget);
}

void Navigation::addSheet(zk::Sheet sheet, QWidget* widget) {
    sheets_[static_cast<int>(sheet)] = widget;
    side_->addWidget(widget);
}

void Navigation::showPage(zk::Page page, zk::Sheet sheet) {
    // The current page starts as info, so without shown_ a first request for info would count as
    // no change and skip its entry actions.
    if (!shown_ || page != current_) {
        shown_ = true;
        current_ = page;
        // An unregistered page leaves the old widget visible, yet the hooks and the signal still
        // run for the new name.
        if (QWidget* w = pages_[static_cast<int>(page)]) pane_->setCurrentWidget(w);
        runPageEntryActions(page, hooks_);
        emit pageChanged(page);
    }
    showSheet(sheet);
}

void Navigation::showSheet(zk::Sheet sheet) {
    if (sheet == zk::Sheet::Keep) return;
    current_sheet_ = sheet;
    if (QWidget* w = sheets_[static_cast<int>(sheet)]) side_->setCurrentWidget(w);
}

}  // namespace zk::ui
