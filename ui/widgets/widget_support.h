#pragma once
// Small helpers shared by our painted widgets: publishing texts through Qt accessibility,
// number texts, fitting a font into a box, mapping a value onto a scale and points on a dial.
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>

class QWidget;

namespace zk::ui {

// Sets accessible name and description; when the description changed, sends a value change
// event so screen readers and tests follow the shown value.
void publishAccessible(QWidget* widget, const QString& name, const QString& description);

// "12", "1.5", "-3.25": fixed decimals, a plain minus sign, no grouping.
QString numberText(double value, int decimals);

// The largest point size (at most maxPixel pixels high) with which text fits into box.
QFont fittedFont(QFont base, const QString& text, const QSizeF& box, double maxPixel);

// Remembers the last fitted font, so a repaint with the same text and box needs no search.
class FontFitCache {
  public:
    QFont fit(const QFont& base, const QString& text, const QSizeF& box, double maxPixel);

  private:
    QFont base_, font_;
    QString text_;
    QSizeF box_;
    double max_ = -1;
};

// Position 0..1 of value on min..max, clamped; 0 when the range is empty.
double scaleFraction(double value, double min, double max);

// The point at angleDeg (degrees, counter-clockwise from 3 o'clock) on the circle around centre.
QPointF onCircle(QPointF centre, double radius, double angleDeg);

// Tick step giving about `wanted` ticks over span: 1, 2 or 5 times a power of ten.
double niceStep(double span, int wanted);

}  // namespace zk::ui
