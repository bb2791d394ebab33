#pragma once
// A round gauge with a hand: range, sweep and coloured bands, and a value text. The scale starts
// at startAngle degrees, counted counter-clockwise from 12 o'clock, and runs clockwise over
// sweep degrees: 150 and 300 leave a 60 degree gap centred at the bottom.
#include <QColor>
#include <QWidget>
#include <vector>

namespace zk::ui {

class CircularGauge : public QWidget {
    Q_OBJECT
  public:
    struct Band {
        double from, to;
        QColor color;
    };
    explicit CircularGauge(const QString& objectName, QWidget* parent = nullptr);

    void setRange(double min, double max);
    void setSweep(double startAngleDeg, double sweepDeg);
    void addBand(double from, double to, QColor color);
    void setValue(double value);
    double value() const { return value_; }
    QString valueText() const;
    void setDecimals(int decimals);
    void setTitle(const QString& title);
    void setUnit(const QString& unit);
    QString title() const { return title_; }
    QString unit() const { return unit_; }
    // Draws the title on the dial (default); off when a caption above the gauge names it.
    void setTitleVisible(bool visible);

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    void updateAccessible();
    double min_ = -30, max_ = 30, start_ = 150, sweep_ = 300, value_ = 0;
    std::vector<Band> bands_;
    QString title_, unit_;
    int decimals_ = 0;
    bool title_visible_ = true;
};

}  // namespace zk::ui
