#pragma once
// The "Ton" row of a vacuum side sheet: the check box ToneToggle<n> and, right of it, the name
// of the channel the tone follows (ToneChannel<n>, formed from the channel names of the
// differential page, anew after a change of language). Without a sound output the box is
// disabled and its tooltip says why (hidden label ToneNoDevice<n>).
#include <QCheckBox>
#include <QLabel>
#include <QWidget>

namespace zk::ui::tone {

class ToneToggle : public QWidget {
    Q_OBJECT
  public:
    // sheetNumber names the controls: 3 gives ToneToggle3, ToneChannel3, ToneNoDevice3.
    ToneToggle(int sheetNumber, QWidget* parent);

    QCheckBox* checkBox() const { return box_; }
    QLabel* channelText() const { return channel_; }
    // The channel followed, 1..4; 0 shows none.
    void setFollowed(int channel);
    int followed() const { return followed_; }
    // Without a sound output: disabled, unchecked, with the reason as tooltip.
    void setAvailable(bool available);

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void describe();

    QCheckBox* box_ = nullptr;
    QLabel* channel_ = nullptr;
    QLabel* no_device_ = nullptr;
    int followed_ = 0;
    bool available_ = true;
};

}  // namespace zk::ui::tone
