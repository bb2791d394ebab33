#pragma once
// drosselklappenpoti2: the status bar Shape3 (red or lime) with its two captions Label29 and
// Label66 in the same place, one visible at a time, above the potentiometer chart Chart7
// (curve Series15, volts over time, newest at the left).
#include <QLabel>

#include "ui/kit/page_frame.h"

class QCustomPlot;

namespace zk::ui {

class ThrottleTracePage : public PageFrame {
    Q_OBJECT
  public:
    explicit ThrottleTracePage(QWidget* parent = nullptr);
    QCustomPlot* chart() const { return chart_; }
    QWidget* statusBar() const { return bar_; }
    QLabel* lowCaption() const { return label29_; }
    QLabel* okCaption() const { return label66_; }
    // Red (255, 0, 0) or lime (0, 255, 0).
    void setStatusColour(QColor colour);

  private:
    QWidget* bar_;
    QLabel* label29_;
    QLabel* label66_;
    QCustomPlot* chart_;
};

}  // namespace zk::ui
