/*
 * Shows one list that fills the page; the page passed in decides only its name.
 */
#include "ui/diagnosis/result_page.h"

#include <QVBoxLayout>

#include "ui/kit/page_kit.h"

namespace zk::ui {

ResultPage::ResultPage(zk::Page page, QWidget* parent) : PageFrame(page, parent) {
    auto* v = new QVBoxLayout(body());
    v->setContentsMargins(16, 16, 16, 16);
    // The text starts empty and is filled later through resultList().
    list_ = makeMemo(page == zk::Page::absclear1 ? "Memo12" : "Memo5", QString(), true, body());
    makeSelectable(list_);
    QFont f = list_->font();
    f.setPixelSize(16);
    list_->setFont(f);
    v->addWidget(list_);
}

}  // namespace zk::ui
