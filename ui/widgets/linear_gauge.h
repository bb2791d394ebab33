#pragma once
// A horizontal gauge with a scale, coloured bands and a hand (the intake-fault gauge, the brake
// fluid gauge).
#include <QColor>
#include <QWidget>
#include <vector>

namespace zk::ui {

class LinearGauge : public QWidget {
    Q_OBJECT
  public:
    struct Band {
        double from, to;
        QColor color;
    };
    explicit LinearGauge(const QString& objectName, QWidget* parent = nullptr);

    void setRange(double min, double max);
    void addBand(double from, double to, QColor color);
    void setHandColor(QColor color);
    void setValue(double value);
    double value() const { return value_; }
    QString valueText() const;
    void setAxisTitle(const QString& title);
    QString axisTitle() const { return title_; }
    void setDecimals(int decimals);  // value format: 0 = "0"
    // The maximum marker: a bar under the scale at the highest value shown since the last
    // reset; the accessible description then ends in "(max N)".
    void setMaximumMarker(bool on);
    void resetMaximum();
    double maximumSeen() const { return peak_; }

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    void updateAccessible();
    double min_ = 0, max_ = 10, value_ = 0;
    bool marker_ = false;
    double peak_ = 0;
    int decimals_ = 0;
    std::vector<Band> bands_;
    QColor hand_{255, 0, 0};
    QString title_;
};

}  // namespace zk::ui
