/*
 * Captures the top-level window of a widget and saves the picture in the vehicle's screenshot
 * folder, handing on the error text of whichever step failed.
 */
#include "media/screenshot.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include "media/media_files.h"

namespace zk::media {

QImage captureWindow(QWidget& window) {
    QWidget* top = window.window();
    if (QGuiApplication::platformName() == QLatin1String("xcb") && top->isVisible()) {
        // The whole screen area of the frame, overlapping windows included, as the user sees it.
        const QRect frame = top->frameGeometry();
        if (QScreen* screen = top->screen()) {
            // grabWindow counts from the screen's corner, the frame from the desktop's: x 2000 on
            // a screen starting at 1920 becomes 80.
            const QPoint origin = screen->geometry().topLeft();
            const QPixmap shot = screen->grabWindow(
                0, frame.x() - origin.x(), frame.y() - origin.y(), frame.width(), frame.height());
            // A failed grab falls through to the window's own rendering.
            if (!shot.isNull()) return shot.toImage();
        }
    }
    return top->grab().toImage();
}

QString takeScreenshot(QWidget& window, const QString& vehicleFolder, const QDateTime& when,
                       const MediaErrorTexts& texts) {
    const QImage image = captureWindow(window);
    const MediaTarget target = prepareMediaFile(vehicleFolder, MediaKind::Screen, when, texts);
    if (target.path.isEmpty()) return target.error;
    return saveJpeg(image, target.path, texts);
}

}  // namespace zk::media
