#pragma once
// Creates the four vacuum pages and their three side sheets for the main window, the
// VacuumDisplay over them and the actions of their buttons. Construction order: VacuumPages
// first (the display must exist), then the pipeline over display(), then setPipeline().
#include <memory>

#include "protocol/pages.h"
#include "ui/kit/page_frame.h"
#include "ui/kit/window_services.h"
#include "ui/vacuum/vacuum_actions.h"
#include "ui/vacuum/vacuum_display.h"
#include "ui/vacuum/vacuum_widgets.h"

namespace zk::vacuum {
class VacuumPipeline;
}

namespace zk::ui::vacuum {

class VacuumPages {
  public:
    VacuumPages(WindowServices& services, QWidget* pageParent, QWidget* sheetParent);
    ~VacuumPages();
    VacuumPages(const VacuumPages&) = delete;
    VacuumPages& operator=(const VacuumPages&) = delete;

    void setPipeline(zk::vacuum::VacuumPipeline& pipeline);

    PageFrame* page(zk::Page page) const;     // nullptr for a page that is not ours
    SideSheet* sheet(zk::Sheet sheet) const;  // TabSheet3, 4, 5; else nullptr
    VacuumDisplay& display() { return *display_; }
    VacuumActions& actions() { return *actions_; }
    const VacuumWidgets& widgets() const { return w_; }

    // Entering from the main menu ("Unterdruck").
    void enterVacuumDisplay() { actions_->enterVacuumDisplay(); }
    // After a language change: gauge captions and units from the hidden labels.
    void applyHiddenTexts();

  private:
    void wire();

    VacuumWidgets w_;
    std::unique_ptr<VacuumDisplay> display_;
    std::unique_ptr<VacuumActions> actions_;
};

}  // namespace zk::ui::vacuum
