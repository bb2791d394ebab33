/*
 * Picks the class for a page or sheet and creates it under the given parent, which then owns it;
 * nothing is cached, so a second call builds a second widget.
 */
#include "ui/diagnosis/diagnosis_pages.h"

#include "ui/diagnosis/abs_trace_page.h"
#include "ui/diagnosis/motronic_trace_page.h"
#include "ui/diagnosis/prompt_page.h"
#include "ui/diagnosis/result_page.h"
#include "ui/kit/diagnosis_sheet.h"

namespace zk::ui {

PageFrame* buildDiagnosisPage(zk::Page page, WindowServices& services, QWidget* parent) {
    using P = zk::Page;
    // The prompt table is asked first: its pages need no case below, and a page added to it is
    // built without touching the switch.
    if (const PromptPageLayout* layout = promptPageLayout(page))
        return new PromptPage(*layout, services, parent);
    switch (page) {
        case P::motroniclesen2:
            return new MotronicTracePage(parent);
        case P::Motronic_reset_2:
        case P::absclear1:
            return new ResultPage(page, parent);
        case P::abslesen2:
            return new AbsTracePage(parent);
        default:
            return nullptr;
    }
}

SideSheet* buildDiagnosisSheet(zk::Sheet sheet, WindowServices& services, QWidget* parent) {
    return sheet == zk::Sheet::TabSheet6 ? new DiagnosisSheet(services, parent) : nullptr;
}

}  // namespace zk::ui
