#pragma once
// TabSheet3, the operating panel of the curves page: navigation, channel LEDs with the
// fixed-channel rings, the fixed-channel buttons "0".."4", record/playback, media buttons.
#include <QPushButton>
#include <QSlider>
#include <array>

#include "ui/kit/page_frame.h"
#include "ui/kit/sheet_parts.h"
#include "ui/widgets/lamp.h"

namespace zk::ui::vacuum {

class CurvesSheet : public SideSheet {
    Q_OBJECT
  public:
    explicit CurvesSheet(QWidget* parent = nullptr);

    Lamp* channelLed(int channel) const;  // JvLED13..16
    Ring* ring(int channel) const;        // Shape4..7
    // Ring n (1..4) shown alone; 0 hides all; other values leave the rings as they are.
    void showRing(int n);
    // JvXPButton31, 55, 56, 79, 82 carry the tags 0..4 (property "tag").
    const std::array<QPushButton*, 5>& fixedButtons() const { return fixed_; }
    Lamp* recordLed() const { return record_led_; }      // JvLED3
    Lamp* playbackLed() const { return play_led_; }      // JvLED12
    Lamp* pauseLed() const { return pause_led_; }        // JvLED1
    QSlider* positionSlider() const { return slider_; }  // JvTrackBar6
    QPushButton* mainMenu() const { return mainMenu_; }  // JvXPButton1

  signals:
    void fixedChannelClicked(int n);

  protected:
    // After a change of language the fixed-channel buttons are described anew.
    void changeEvent(QEvent* event) override;

  private:
    QPushButton* mainMenu_ = nullptr;
    void describeFixedButtons();
    void addChannelBlock(QVBoxLayout* layout);
    void addFixedBlock(QVBoxLayout* layout);
    void addRecordBlock(QVBoxLayout* layout);

    std::array<ChannelLedCell*, 4> cells_{};
    std::array<QPushButton*, 5> fixed_{};
    QLabel* fixed_caption_ = nullptr;
    Lamp *record_led_ = nullptr, *play_led_ = nullptr, *pause_led_ = nullptr;
    QSlider* slider_ = nullptr;
};

}  // namespace zk::ui::vacuum
