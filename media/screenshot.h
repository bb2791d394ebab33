#pragma once
// Screenshots of the main window: with its frame as the screen shows it where the window system
// lets us read the screen (X11), otherwise the window's own rendering (Wayland, offscreen).
#include <QDateTime>
#include <QImage>
#include <QString>

#include "media/media_files.h"

class QWidget;

namespace zk::media {

// The window as shown; never null for a window that has a size.
QImage captureWindow(QWidget& window);

// Screenshot: captureWindow saved as JPEG into vehicleFolder + "/Screen". Returns the error text
// worded by `texts`, empty on success; nothing is written on failure.
QString takeScreenshot(QWidget& window, const QString& vehicleFolder,
                       const QDateTime& when = QDateTime::currentDateTime(),
                       const MediaErrorTexts& texts = {});

}  // namespace zk::media
