#pragma once
// Page switching of the page area JvNavigationPane1 and the side panel JvPageControl1, and the
// page-entry actions that run whenever the visible page changes.
#include <QObject>
#include <QStackedWidget>
#include <array>
#include <functional>

#include "protocol/pages.h"

namespace zk::ui {

// What entering a page does, in this order (JvNavigationPane1Change).
struct PageEntryHooks {
    std::function<void()> closeRecording;           // unless the curves or differential page
    std::function<void()> clearHolds;               // TemperatureHold and ScopeHold off
    std::function<void()> resetCylinderCount;       // schliesswinkel: 4 cylinders
    std::function<void()> resetVoltmeter;           // Voltage: needle 0, "---"
    std::function<void(bool)> setReceiveEnabled;    // off on update, on everywhere else
    std::function<void()> clearTemperatureHistory;  // Temperatur
    std::function<void(zk::Page)> checkHelp;        // help button availability
};

void runPageEntryActions(zk::Page page, const PageEntryHooks& hooks);

class Navigation : public QObject {
    Q_OBJECT
  public:
    Navigation(QStackedWidget* pane, QStackedWidget* sidePanel, PageEntryHooks hooks,
               QObject* parent = nullptr);

    void addPage(zk::Page page, QWidget* widget);
    void addSheet(zk::Sheet sheet, QWidget* widget);

    // Page first (entry actions only when it changes), then the sheet unless Keep.
    void showPage(zk::Page page, zk::Sheet sheet = zk::Sheet::Keep);
    void showSheet(zk::Sheet sheet);
    zk::Page currentPage() const { return current_; }
    zk::Sheet currentSheet() const { return current_sheet_; }
    bool hasShownAPage() const { return shown_; }

  signals:
    void pageChanged(zk::Page page);

  private:
    QStackedWidget* pane_;
    QStackedWidget* side_;
    PageEntryHooks hooks_;
    std::array<QWidget*, kPageCount> pages_{};
    std::array<QWidget*, kSheetCount + 1> sheets_{};
    zk::Page current_ = zk::Page::info;
    zk::Sheet current_sheet_ = zk::Sheet::Keep;
    bool shown_ = false;
};

}  // namespace zk::ui
