#pragma once
// A camera for tests: present or absent, with a list of sources and formats, frames sent on call.
#include "media/camera.h"

class FakeCamera : public zk::media::Camera {
  public:
    bool present = true;
    bool running = false;
    QSize size{352, 288};
    QStringList sourceList{"Test camera"};
    QStringList formatList{"352 x 288", "640 x 480"};
    int format = 0;
    int connects = 0;

    bool connectFirst() override {
        ++connects;
        return present;
    }
    void startPreview() override { running = present; }
    void stopPreview() override { running = false; }
    bool previewRunning() const override { return running; }
    QSize frameSize() const override { return size; }
    QStringList sources() const override { return present ? sourceList : QStringList(); }
    int currentSource() const override { return 0; }
    void chooseSource(int) override {}
    QStringList formats() const override { return present ? formatList : QStringList(); }
    int currentFormat() const override { return format; }
    void chooseFormat(int index) override {
        format = index;
        size = index == 1 ? QSize(640, 480) : QSize(352, 288);
    }
    zk::media::SoundFormat startSound() override { return {8000, 1}; }
    void stopSound() override {}

    // A frame of the camera's size, or of `delivered`, which the camera reports from then on.
    void sendFrame(QColor colour, QSize delivered = {}) {
        if (delivered.isValid()) size = delivered;
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        emit frameArrived(image, zk::media::steadyMicroseconds());
        const QByteArray sound(800 * 2, '\0');  // 100 ms at 8 kHz
        emit soundArrived(sound);
    }
};
