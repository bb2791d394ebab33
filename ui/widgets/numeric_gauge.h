#pragma once
// A digital gauge face: text 0 (the value, large, centre), text 1 (unit, lower left),
// text 2 (title, top), text 3 (status, lower right). Accessible name = title, description =
// "value unit".
#include <QColor>
#include <QWidget>
#include <array>

#include "ui/widgets/widget_support.h"

namespace zk::ui {

class NumericGauge : public QWidget {
    Q_OBJECT
  public:
    explicit NumericGauge(const QString& objectName, QWidget* parent = nullptr);

    void setText(int marker, const QString& text);  // 0..3
    QString text(int marker) const;
    void setValueText(const QString& text) { setText(0, text); }
    QString valueText() const { return text(0); }
    void setUnit(const QString& unit) { setText(1, unit); }
    void setTitle(const QString& title) { setText(2, title); }
    void setValueColor(QColor color);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    void updateAccessible();
    std::array<QString, 4> texts_;
    QColor value_color_{0, 255, 0};
    std::array<FontFitCache, 3> fonts_;  // title, foot, value
};

}  // namespace zk::ui
