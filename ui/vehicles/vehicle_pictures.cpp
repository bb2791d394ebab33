/*
 * Paints a motorcycle or a car with plain painter calls and packs the result into icons.
 * drawVehicle scales the painter, so the two shape functions can use fixed grid coordinates. Each
 * shape takes its main colour as an argument, which lets one drawing serve for the plain picture
 * and for the glow. vehicleIcon files the finished pictures under the states Normal and Selected.
 */
#include "ui/vehicles/vehicle_pictures.h"

#include <QPainter>
#include <QPainterPath>

namespace zk::ui {

namespace {

// Drawn on a 48 x 24 grid and scaled to the size asked for.
void motorcycle(QPainter& p, const QColor& c) {
    p.setPen(QPen(c, 2.2));
    // Without a brush the wheels stay rings and drawPath leaves the open frame unfilled.
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(10, 17), 5.5, 5.5);
    p.drawEllipse(QPointF(38, 17), 5.5, 5.5);
    QPainterPath frame;
    frame.moveTo(10, 17);
    frame.lineTo(18, 10);
    frame.lineTo(29, 10);
    frame.lineTo(38, 17);
    frame.moveTo(18, 10);
    frame.lineTo(24, 17);
    frame.lineTo(29, 10);
    frame.moveTo(33, 4);
    frame.lineTo(36, 12);
    p.drawPath(frame);
    p.setBrush(c);
    p.drawRoundedRect(QRectF(19, 6, 9, 5), 2, 2);    // tank
    p.drawRoundedRect(QRectF(12, 8, 7, 2.5), 1, 1);  // seat
    p.drawLine(QPointF(31, 4), QPointF(36, 4));      // handlebar
}

void car(QPainter& p, const QColor& c) {
    p.setPen(QPen(c.darker(160), 1.2));
    p.setBrush(c);
    QPainterPath body;
    body.moveTo(2, 17);
    body.lineTo(3, 11);
    body.lineTo(13, 10);
    body.lineTo(19, 4);
    body.lineTo(33, 4);
    body.lineTo(39, 10);
    body.lineTo(46, 11);
    body.lineTo(46, 17);
    body.closeSubpath();
    p.drawPath(body);
    p.setBrush(QColor(200, 225, 245));
    p.drawPolygon(QPolygonF({QPointF(16, 10), QPointF(20, 6), QPointF(25, 6), QPointF(25, 10)}));
    p.drawPolygon(QPolygonF({QPointF(27, 10), QPointF(27, 6), QPointF(32, 6), QPointF(36, 10)}));
    p.setBrush(QColor(30, 30, 30));
    p.setPen(Qt::NoPen);
    // The wheels come last so that they cover the lower edge of the body.
    p.drawEllipse(QPointF(12, 18), 4.5, 4.5);
    p.drawEllipse(QPointF(37, 18), 4.5, 4.5);
}

}  // namespace

QPixmap drawVehicle(VehicleShape shape, QSize size, bool glowing) {
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // A 96 x 48 picture gives a factor of 2 both ways; a size that is not 2 : 1 stretches the
    // drawing.
    p.scale(size.width() / 48.0, size.height() / 24.0);
    const QColor colour =
        shape == VehicleShape::Motorcycle ? QColor(0, 0, 0) : QColor(128, 128, 128);
    auto paint = [&](const QColor& c) {
        if (shape == VehicleShape::Motorcycle)
            motorcycle(p, c);
        else
            car(p, c);
    };
    if (glowing) {
        // A soft green halo behind the vehicle, then the vehicle itself in green.
        for (int i = 3; i >= 1; --i) {
            p.save();
            // Twelve faint copies, shifted by 1.8, 1.2 and 0.6 grid units to four sides, add up to
            // a green that fades outwards. The outer restore brings back full opacity for the
            // vehicle on top.
            p.setOpacity(0.18);
            for (const QPointF d : {QPointF(-i * 0.6, 0), QPointF(i * 0.6, 0), QPointF(0, -i * 0.6),
                                    QPointF(0, i * 0.6)}) {
                p.save();
                p.translate(d);
                paint(QColor(0, 255, 0));
                p.restore();
            }
            p.restore();
        }
        paint(QColor(0, 170, 0));
    } else {
        paint(colour);
    }
    return pm;
}

QIcon vehicleIcon(VehicleShape shape, bool glowWhenSelected) {
    const QSize size(48, 24);
    QIcon icon;
    const QPixmap normal = drawVehicle(shape, size, false);
    icon.addPixmap(normal, QIcon::Normal);
    // Selected gets a picture even without the glow, since Qt would otherwise derive a tinted one
    // from Normal.
    icon.addPixmap(glowWhenSelected ? drawVehicle(shape, size, true) : normal, QIcon::Selected);
    return icon;
}

}  // namespace zk::ui
