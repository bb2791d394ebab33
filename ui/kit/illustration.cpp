/*
 * Paints small pictures from plain shapes in design units, so they stay sharp at any widget size.
 * paintEvent fits a box of the right aspect into the widget, moves and scales the painter to it,
 * and calls the one function for the kind. Those functions therefore know nothing of pixels, and
 * in them later shapes cover earlier ones, so the order of drawing matters.
 */
#include "ui/kit/illustration.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>

namespace zk::ui {

namespace {

// Every picture is drawn in a 100 x 100 (or 100 x 60 for style samples) design box that is
// scaled into the widget with its aspect ratio kept.
QRectF fitted(const QRectF& area, double aspect) {
    // Tries the full width first and falls back to the full height. An area of 200 x 100 with
    // aspect 1 would need height 200, so it becomes 100 x 100, centred with 50 free on each side.
    double w = area.width(), h = w / aspect;
    if (h > area.height()) {
        h = area.height();
        w = h * aspect;
    }
    return {area.center().x() - w / 2, area.center().y() - h / 2, w, h};
}

void paintTester(QPainter& p) {
    // Handheld body with four hose connectors on top, a display and a key pad.
    p.setPen(QPen(QColor(40, 40, 40), 1.2));
    p.setBrush(QColor(170, 175, 185));
    // The connectors start at x 30, 41, 52 and 63 and reach down to y 12. The body, drawn next
    // from y 10, covers their lower ends.
    for (int i = 0; i < 4; ++i) p.drawRect(QRectF(30 + i * 11, 2, 6, 10));
    QLinearGradient body(0, 0, 100, 0);
    body.setColorAt(0, QColor(40, 55, 90));
    body.setColorAt(0.5, QColor(70, 95, 150));
    body.setColorAt(1, QColor(35, 50, 85));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(22, 10, 56, 88), 8, 8);
    p.setBrush(QColor(20, 30, 20));
    p.drawRoundedRect(QRectF(28, 17, 44, 32), 2, 2);
    p.setPen(QPen(QColor(0, 220, 0), 0.8));
    QPainterPath wave;
    wave.moveTo(30, 40);
    // The absolute value folds the sine into humps that rise from y 40 to 34. The angle runs to 16
    // radians, about five humps, and the curve stays below the name on the display.
    for (int x = 0; x <= 40; ++x) wave.lineTo(30 + x, 40 - 6 * std::abs(std::sin(x * 0.4)));
    p.setBrush(Qt::NoBrush);
    p.drawPath(wave);
    QFont f("Sans", 4);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(28, 18, 44, 10), Qt::AlignCenter, "ZELKOR-II");
    p.setPen(QPen(Qt::black, 0.6));
    const QColor keys[] = {QColor(200, 40, 40), QColor(230, 230, 230), QColor(230, 230, 230),
                           QColor(40, 160, 60)};
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 4; ++col) {
            // Only the upper row takes its colours from keys; the lower row is plain grey.
            p.setBrush(row == 0 ? keys[col] : QColor(200, 200, 205));
            p.drawEllipse(QRectF(30 + col * 11, 58 + row * 13, 7, 7));
        }
    p.setBrush(QColor(230, 230, 230));
    p.drawRoundedRect(QRectF(38, 86, 24, 6), 2, 2);
}

void drawEngine(QPainter& p) {
    // Cylinder block with a spark plug and a flash.
    p.setPen(QPen(QColor(50, 50, 50), 1.5));
    p.setBrush(QColor(150, 155, 160));
    p.drawRect(QRectF(20, 40, 60, 45));
    for (int i = 0; i < 5; ++i) p.drawLine(QPointF(20, 45 + i * 8), QPointF(80, 45 + i * 8));
    p.setBrush(QColor(120, 125, 130));
    p.drawRect(QRectF(15, 30, 70, 12));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(46, 12, 8, 18));
    p.setPen(QPen(QColor(230, 160, 0), 2));
    p.drawPolyline(QPolygonF({{60, 8}, {66, 16}, {62, 16}, {70, 26}}));
}

void paintIgnitionKey(QPainter& p) {
    // Lock with a key turned to the "on" position.
    p.setPen(QPen(QColor(40, 40, 40), 1.5));
    p.setBrush(QColor(60, 60, 60));
    p.drawEllipse(QRectF(20, 20, 60, 60));
    p.setBrush(QColor(200, 200, 200));
    p.drawEllipse(QRectF(35, 35, 30, 30));
    p.setPen(QPen(QColor(200, 0, 0), 2));
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The arc
    // runs from 60 to 120 degrees, centred above the lock.
    p.drawArc(QRectF(12, 12, 76, 76), 60 * 16, 60 * 16);
    p.setPen(QPen(QColor(40, 40, 40), 1.2));
    p.setBrush(QColor(215, 180, 60));
    p.save();
    // With the origin at the lock's centre the key is drawn upright and turned about its tip; -30
    // tilts it to the left.
    p.translate(50, 50);
    p.rotate(-30);
    p.drawRect(QRectF(-3, -30, 6, 30));
    p.drawEllipse(QRectF(-10, -44, 20, 16));
    p.restore();
}

void paintAbsWheel(QPainter& p) {
    // Brake disc with its toothed sensor ring, the caliper, and the wheel-speed sensor with its
    // cable reaching in from the right.
    p.setPen(QPen(QColor(40, 40, 40), 1.2));
    p.setBrush(QColor(185, 188, 192));
    p.drawEllipse(QRectF(8, 8, 84, 84));
    p.setBrush(QColor(150, 153, 158));
    for (int i = 0; i < 12; ++i) {
        const double a = i * 2 * std::numbers::pi / 12;
        // Twelve holes, 30 degrees apart, the first at (80, 50). They span radius 27 to 33, clear
        // of the hub at 18 and the disc's edge at 42.
        p.drawEllipse(QPointF(50 + 30 * std::cos(a), 50 + 30 * std::sin(a)), 3, 3);
    }
    p.setBrush(QColor(90, 90, 95));
    p.drawEllipse(QRectF(32, 32, 36, 36));
    p.setBrush(QColor(60, 60, 65));
    for (int i = 0; i < 24; ++i) {
        // Saved and restored for each tooth, or the shifts and turns would add up. 24 teeth at 15
        // degrees close the ring.
        p.save();
        p.translate(50, 50);
        p.rotate(i * 15);
        p.drawRect(QRectF(-1.5, -18, 3, 4));
        p.restore();
    }
    p.setBrush(QColor(200, 200, 205));
    p.drawEllipse(QRectF(44, 44, 12, 12));
    p.setBrush(QColor(200, 30, 30));
    p.drawRoundedRect(QRectF(2, 30, 14, 40), 3, 3);
    p.setBrush(QColor(230, 180, 40));
    p.drawRoundedRect(QRectF(64, 46, 20, 8), 2, 2);
    p.setPen(QPen(QColor(20, 20, 20), 2.5));
    p.setBrush(Qt::NoBrush);
    QPainterPath cable;
    // Starts at the middle of the sensor's right end: 64 + 20 and 46 + 4.
    cable.moveTo(84, 50);
    cable.cubicTo(94, 50, 90, 70, 99, 78);
    p.drawPath(cable);
    p.setPen(QPen(QColor(200, 0, 0), 1.5));
    p.setFont(QFont("Sans", 9, QFont::Bold));
    p.drawText(QRectF(60, 84, 40, 14), Qt::AlignCenter, "ABS");
}

void paintStyle(QPainter& p, Illustration::Kind kind) {
    const bool inverse = kind == Illustration::Kind::StyleInverse;
    p.setPen(QPen(Qt::darkGray, 1));
    p.setBrush(inverse ? QColor(20, 60, 20) : QColor(170, 210, 120));
    p.drawRect(QRectF(2, 2, 96, 56));
    const QColor ink = inverse ? QColor(170, 230, 120) : QColor(20, 50, 20);
    if (kind == Illustration::Kind::StyleNormal || inverse) {
        p.setPen(ink);
        p.setFont(QFont("Sans", 14, QFont::Bold));
        p.drawText(QRectF(2, 2, 96, 56), Qt::AlignCenter, "ABC");
        return;
    }
    QPolygonF curve;
    // 23 points from x 6 to 94 make about one and a quarter waves between y 12 and 48, inside the
    // 60-unit-high sample. Lines and dots share these points.
    for (int x = 0; x <= 88; x += 4) curve << QPointF(6 + x, 30 - 18 * std::sin(x * 0.09));
    if (kind == Illustration::Kind::StyleLine) {
        p.setPen(QPen(ink, 2));
        p.drawPolyline(curve);
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        for (const QPointF& pt : curve) p.drawEllipse(pt, 1.6, 1.6);
    }
}

// Names the pictures that are not samples, so a newly added kind counts as a style here, and
// likewise lands in paintStyle through the default case of paintEvent.
bool isStyle(Illustration::Kind k) {
    return k != Illustration::Kind::Tester && k != Illustration::Kind::Engine &&
           k != Illustration::Kind::IgnitionKey && k != Illustration::Kind::AbsWheel;
}

}  // namespace

Illustration::Illustration(Kind kind, const QString& objectName, QWidget* parent)
    : QWidget(parent), kind_(kind) {
    setObjectName(objectName);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QSize Illustration::sizeHint() const {
    // Both sample sizes, 80 x 48 and 50 x 30, have the 100:60 shape of the design box.
    return isStyle(kind_) ? QSize(80, 48) : QSize(200, 200);
}
QSize Illustration::minimumSizeHint() const {
    return isStyle(kind_) ? QSize(50, 30) : QSize(60, 60);
}

void Illustration::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double aspect = isStyle(kind_) ? 100.0 / 60.0 : 1.0;
    const QRectF box = fitted(QRectF(rect()).adjusted(2, 2, -2, -2), aspect);
    // Moved before scaling, because the offset is in widget pixels; the other way round it would
    // be scaled too.
    p.translate(box.topLeft());
    // One factor for both directions keeps circles round. It also suits the samples: a box 150
    // wide gives 1.5, and 60 units then fill its height of 90.
    p.scale(box.width() / 100.0, box.width() / 100.0);
    switch (kind_) {
        case Kind::Tester:
            paintTester(p);
            break;
        case Kind::Engine:
            drawEngine(p);
            break;
        case Kind::IgnitionKey:
            paintIgnitionKey(p);
            break;
        case Kind::AbsWheel:
            paintAbsWheel(p);
            break;
        default:
            paintStyle(p, kind_);
            break;
    }
}

}  // namespace zk::ui
