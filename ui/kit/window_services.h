#pragma once
// What a page or side sheet may ask of the main window. TForm1 implements it; pages get it
// through their constructor, so a page can be tested with a fake.
#include <QString>
#include <string>

#include "protocol/app_state.h"
#include "protocol/pages.h"

namespace zk::ui {

class WindowServices {
  public:
    virtual ~WindowServices() = default;

    // COM_SEND through the paced command queue: commands go out in order; pauseCommands(ms)
    // keeps at least ms between the previous and the next command without blocking the window.
    virtual void sendCommand(const std::string& text) = 0;
    virtual void pauseCommands(int ms) = 0;

    // Page first, then side sheet (Sheet::Keep leaves it); page-entry actions run on a change.
    virtual void showPage(zk::Page page, zk::Sheet sheet) = 0;
    virtual zk::Page currentPage() const = 0;
    virtual void returnToMainMenu() = 0;

    // Opens ApplicationFolder/Help/<name><LanguageSuffix>.pdf (or ABS.pdf when withSuffix is
    // false) in the system viewer; file names are matched without regard to letter case.
    virtual void openHelp(const QString& documentName, bool withSuffix = true) = 0;
    virtual bool helpAvailable(const QString& documentName, bool withSuffix = true) const = 0;

    virtual AppState& state() = 0;
    // The two vehicle lines of the status header joined by " - " (print titles).
    virtual QString vehicleTitle() const = 0;
};

}  // namespace zk::ui
