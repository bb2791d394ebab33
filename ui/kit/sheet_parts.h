#pragma once
// Building blocks of the vacuum side sheets: buttons with trimmed captions, the media button
// block at the bottom, clickable pictures, and the channel LED with its fixed-channel ring.
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>

#include "ui/widgets/lamp.h"

namespace zk::ui {

// A sheet button; caption shown without its padding blanks.
QPushButton* sheetButton(const QString& objectName, const QString& caption, QWidget* parent);
// A bold section text ("Ansaugkanäle", "Record/Playback", ...).
QLabel* sectionText(const char* name, const QString& text, QWidget* parent);
void applySheetStyle(QWidget* sheet);

// "Screenshot", "Picture", "Video" from top to bottom, each with a small help picture to its
// left; buttonNames and imageNames in that order.
void addMediaButtons(QVBoxLayout* layout, QWidget* parent,
                     const std::array<const char*, 3>& buttonNames,
                     const std::array<const char*, 3>& imageNames);

// A picture that reports clicks (Image10, Image11).
class ClickableImage : public QLabel {
    Q_OBJECT
  public:
    ClickableImage(const QString& objectName, const QPixmap& pixmap, QWidget* parent);
  signals:
    void clicked();

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// The fixed-channel ring: a red circle (pen 3, no fill) of 24 px, laid over a channel LED.
class Ring : public QWidget {
    Q_OBJECT
  public:
    Ring(const QString& objectName, QWidget* parent);
    QSize sizeHint() const override { return {24, 24}; }

  protected:
    void paintEvent(QPaintEvent*) override;
};

// A 26 x 26 cell holding a channel LED with its ring on top of it.
class ChannelLedCell : public QWidget {
    Q_OBJECT
  public:
    ChannelLedCell(int channel, QWidget* parent);  // channel 0..3
    Lamp* led() const { return led_; }
    Ring* ring() const { return ring_; }
    QSize sizeHint() const override { return {26, 26}; }

  private:
    Lamp* led_;
    Ring* ring_;
};

}  // namespace zk::ui
