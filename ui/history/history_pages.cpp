/*
 * Answers one page value with a new BeforeAfterPage under the given parent; services plays no part
 * here.
 */
#include "ui/history/history_pages.h"

#include "ui/history/before_after_page.h"

namespace zk::ui {

PageFrame* buildHistoryPage(zk::Page page, [[maybe_unused]] WindowServices& services,
                            QWidget* parent) {
    return page == zk::Page::vorhernachher ? new history::BeforeAfterPage(parent) : nullptr;
}

}  // namespace zk::ui
