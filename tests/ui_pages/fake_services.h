/*
 * Stands in for WindowServices in page tests. Commands, help requests and main-menu returns are
 * recorded in public members, and showPage sets the page that currentPage reports, so a test can
 * preset or read that state directly.
 */
#pragma once
// Records what the pages ask of the main window.
#include <QStringList>
#include <string>
#include <vector>

#include "ui/kit/window_services.h"

namespace zk::ui::test {

class FakeServices : public WindowServices {
  public:
    void sendCommand(const std::string& text) override { commands.push_back(text); }
    void pauseCommands(int) override {}
    void showPage(zk::Page p, zk::Sheet) override { page = p; }
    zk::Page currentPage() const override { return page; }
    void returnToMainMenu() override { ++mainMenuReturns; }
    // The suffix flag is folded into the recorded name: "M02" with the flag set is stored as
    // "M02<suffix>", so one string comparison checks both arguments.
    void openHelp(const QString& name, bool withSuffix) override {
        helpOpened << name + (withSuffix ? "<suffix>" : "");
    }
    bool helpAvailable(const QString&, bool) const override { return true; }
    AppState& state() override { return appState; }
    QString vehicleTitle() const override { return {}; }

    std::vector<std::string> commands;
    QStringList helpOpened;
    int mainMenuReturns = 0;
    zk::Page page = zk::Page::info;
    AppState appState;
};

}  // namespace zk::ui::test
