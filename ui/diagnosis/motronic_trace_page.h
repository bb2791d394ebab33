#pragma once
// motroniclesen2: the blink-code trace Chart6 ("Signalverlauf Motronic", curve FastLineSeries3)
// with the tester's fault list Memo7 below it.
#include <QPlainTextEdit>

#include "ui/kit/page_frame.h"

class QCustomPlot;

namespace zk::ui {

class MotronicTracePage : public PageFrame {
    Q_OBJECT
  public:
    explicit MotronicTracePage(QWidget* parent = nullptr);
    QCustomPlot* chart() const { return chart_; }
    QPlainTextEdit* faultList() const { return list_; }
    // An empty trace of 800 points and no fault list, as before a new read.
    void clearTrace();

  private:
    QCustomPlot* chart_;
    QPlainTextEdit* list_;
};

}  // namespace zk::ui
