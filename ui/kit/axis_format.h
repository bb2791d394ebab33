#pragma once
// Number texts of the vacuum charts. Vacuum is positive in mbar and the charts print it as
// pressure below ambient: "- 250" for 250 mbar of vacuum. Values below zero (pressure above
// ambient) print as "+ 12" rather than "- -12". Groups of thousands use the German separator.
#include <qcustomplot.h>
#include <QString>

namespace zk::ui {

QString vacuumNumber(double value);  // "- 1.000", "- 12,5", "0", "+ 3"
QString plainNumber(double value);   // "1.500 " (with the trailing blank of the X axis labels)

// A fixed-step ticker whose labels use one of the two texts above.
class NumberTicker : public QCPAxisTickerFixed {
  public:
    enum class Style { Vacuum, Plain };
    NumberTicker(Style style, double step);

  protected:
    QString getTickLabel(double tick, const QLocale& locale, QChar formatChar,
                         int precision) override;

  private:
    Style style_;
};

}  // namespace zk::ui
