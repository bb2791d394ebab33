#pragma once
// A round gauge with a hand: range, sweep (degrees, clockwise from startAngle measured like a
// clock face from 3 o'clock counter-clockwise as in QPainter), coloured bands and a value text.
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
    void setTitle(const QString& title);
    void setUnit(const QString& unit);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void updateAccessible();
    double min_ = -30, max_ = 30, start_ = 150, sweep_ = 300, value_ = 0;
    std::vector<Band> bands_;
    QString title_, unit_;
};

}  // namespace zk::ui
