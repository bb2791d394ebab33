#pragma once
// abslesen2: the ABS fault list Memo9 above the trace chart Chart8 (curve FastLineSeries5) with
// its caption Label72.
#include <QLabel>
#include <QPlainTextEdit>

#include "ui/kit/page_frame.h"

class QCustomPlot;

namespace zk::ui {

class AbsTracePage : public PageFrame {
    Q_OBJECT
  public:
    explicit AbsTracePage(QWidget* parent = nullptr);
    QCustomPlot* chart() const { return chart_; }
    QPlainTextEdit* faultList() const { return list_; }
    QLabel* chartCaption() const { return caption_; }

  private:
    QPlainTextEdit* list_;
    QLabel* caption_;
    QCustomPlot* chart_;
};

}  // namespace zk::ui
