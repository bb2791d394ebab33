#pragma once
// The second page of a clear sequence (Motronic_reset_2 with Memo5, absclear1 with Memo12): the
// tester's result lines in a centred read-only list.
#include <QPlainTextEdit>

#include "ui/kit/page_frame.h"

namespace zk::ui {

class ResultPage : public PageFrame {
    Q_OBJECT
  public:
    // For Motronic_reset_2 and absclear1 only.
    explicit ResultPage(zk::Page page, QWidget* parent = nullptr);
    QPlainTextEdit* resultList() const { return list_; }

  private:
    QPlainTextEdit* list_;
};

}  // namespace zk::ui
