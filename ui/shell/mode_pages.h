#pragma once
// Builds every page and side sheet of the main window except the main menu and the vacuum ones,
// and keeps pointers to them for the code that fills them later.
#include <QPointer>
#include <map>

#include "ui/kit/page_frame.h"
#include "ui/kit/window_services.h"

namespace zk::ui {

class InfoPage;
class VoltagePage;
class OsziPage;
class PromptPage;
class ResultPage;
class MotronicTracePage;
class AbsTracePage;
class ThrottleTracePage;
class SetupPage;
class DwellPage;
class UpdatePage;
class TemperaturePage;
class BrakePage;
class VehiclesPage;
class DiagnosisSheet;
class ScopeSheet;
class DwellSheet;
class TemperatureSheet;
class BrakeSheet;
class SetupSheet;
class UpdateSheet;
class VehiclesSheet;

class ModePages {
  public:
    explicit ModePages(WindowServices& services) : services_(services) {}

    // nullptr for the vacuum pages (anzeigeunterdruck, differenzdruck, differenzdruck2,
    // synchronlog), which others build.
    PageFrame* createPage(zk::Page page, QWidget* parent);
    // nullptr for Keep, TabSheet1, TabSheet3, TabSheet4 and TabSheet5.
    SideSheet* createSheet(zk::Sheet sheet, QWidget* parent);

    // The last page or sheet created for a name, or nullptr.
    PageFrame* page(zk::Page page) const;
    SideSheet* sheet(zk::Sheet sheet) const;

    InfoPage* info() const;
    VoltagePage* voltage() const;
    OsziPage* oszi() const;
    PromptPage* prompt(zk::Page page) const;  // motroniclesen, Motronic_reset_1, abslesen, ...
    ResultPage* result(zk::Page page) const;  // Motronic_reset_2, absclear1
    MotronicTracePage* motronicTrace() const;
    AbsTracePage* absTrace() const;
    ThrottleTracePage* throttleTrace() const;
    SetupPage* setup() const;
    DwellPage* dwell() const;
    UpdatePage* update() const;
    TemperaturePage* temperature() const;
    BrakePage* brake() const;
    VehiclesPage* vehicles() const;

    DiagnosisSheet* diagnosisSheet() const;
    ScopeSheet* scopeSheet() const;
    DwellSheet* dwellSheet() const;
    TemperatureSheet* temperatureSheet() const;
    BrakeSheet* brakeSheet() const;
    SetupSheet* setupSheet() const;
    UpdateSheet* updateSheet() const;
    VehiclesSheet* vehiclesSheet() const;

  private:
    PageFrame* build(zk::Page page, QWidget* parent);
    SideSheet* build(zk::Sheet sheet, QWidget* parent);
    template <class T>
    T* pageAs(zk::Page p) const {
        return qobject_cast<T*>(page(p));
    }
    template <class T>
    T* sheetAs(zk::Sheet s) const {
        return qobject_cast<T*>(sheet(s));
    }

    WindowServices& services_;
    std::map<zk::Page, QPointer<PageFrame>> pages_;
    std::map<zk::Sheet, QPointer<SideSheet>> sheets_;
};

}  // namespace zk::ui
