/*
 * Sent commands, page changes and help requests are appended to public vectors in the order of the
 * calls, so a test reads them back afterwards; page and flags can be written too, which lets a
 * test set the state it starts from.
 */
#pragma once
// A window that records what the vacuum pages ask of it.
#include <string>
#include <vector>

#include "ui/kit/window_services.h"

namespace zk::ui::test {

class FakeServices : public WindowServices {
  public:
    std::vector<std::string> sent;
    std::vector<std::pair<zk::Page, zk::Sheet>> shown;
    std::vector<QString> help;
    int mainMenu = 0;
    zk::Page page = zk::Page::anzeigeunterdruck;
    zk::AppState flags;
    QString title = QStringLiteral("Golf IV, HH-ZK 42 - Müller");

    void sendCommand(const std::string& text) override { sent.push_back(text); }
    // Leaves no trace: a test cannot tell from this object whether a pause was asked for.
    void pauseCommands(int) override {}
    void showPage(zk::Page p, zk::Sheet s) override {
        page = p;
        shown.emplace_back(p, s);
    }
    zk::Page currentPage() const override { return page; }
    void returnToMainMenu() override { ++mainMenu; }
    void openHelp(const QString& name, bool) override { help.push_back(name); }
    bool helpAvailable(const QString&, bool) const override { return true; }
    zk::AppState& state() override { return flags; }
    QString vehicleTitle() const override { return title; }
};

}  // namespace zk::ui::test
