#pragma once
// An analogue needle meter (the voltmeter): a circular scale over `sweep` degrees.
#include <QWidget>

namespace zk::ui {

class NeedleMeter : public QWidget {
    Q_OBJECT
  public:
    explicit NeedleMeter(const QString& objectName, QWidget* parent = nullptr);

    void setRange(double min, double max);
    void setSweep(double degrees);
    void setLabelDecimals(int decimals);
    void setValue(double value);
    double value() const { return value_; }
    QString valueText() const;
    void setTitle(const QString& title);  // accessible name; the objectName until set
    void setUnit(const QString& unit);
    QString title() const { return title_; }
    QString unit() const { return unit_; }

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    void updateAccessible();
    double min_ = 0, max_ = 25, sweep_ = 120, value_ = 0;
    int decimals_ = 1;
    QString unit_, title_;
};

}  // namespace zk::ui
