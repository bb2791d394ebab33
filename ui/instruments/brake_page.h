#pragma once
// Bremstest: heading, the verdict caption Label50, the brake-fluid gauge Series13 in Chart20,
// and the important note. Label73..Label75 are hidden and hold the three verdict texts.
#include <QLabel>
#include <QPlainTextEdit>

#include "ui/kit/page_frame.h"

namespace zk::ui {

class LinearGauge;

class BrakePage : public PageFrame {
    Q_OBJECT
  public:
    explicit BrakePage(QWidget* parent = nullptr);
    QLabel* verdict() const { return verdict_; }
    LinearGauge* gauge() const { return gauge_; }
    // Label73 (good), Label74 (watch), Label75 (replace).
    QLabel* verdictText(int number) const;

  private:
    QLabel* verdict_;
    LinearGauge* gauge_;
    QLabel* texts_[3];
};

}  // namespace zk::ui
