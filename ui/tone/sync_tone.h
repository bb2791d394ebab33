#pragma once
// Synchronising by ear: the "Ton" toggles of the three vacuum side sheets, the choice of the
// channel by a click on a bar of the differential page (else the tone holds the channel farthest
// off until it is in tolerance, then moves on with a cue), and the tone that follows that
// channel's deviation (the pitch its latest peak, steady or beeping as its damped bar lies
// against the tolerance). The tone sounds while a vacuum page is shown and the toggle is on; it
// stops on "Hauptmenu", on leaving the vacuum pages (the tester's loss shows the main page) and
// at exit, and falls silent when no snapshot came for a second (the generator also by itself,
// should this window stall).
#include <QBoxLayout>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "protocol/pages.h"
#include "tone/audio/tone_sink.h"
#include "tone/tone_follower.h"
#include "tone/tone_generator.h"
#include "vacuum/vacuum_snapshot.h"

class QCustomPlot;

namespace zk::vacuum {
class VacuumPipeline;
}

namespace zk::ui::tone {

class ToneToggle;

// Where the tone shows itself: the "Ton" rows the curves, differential and log sheets leave for
// it (its toggles ToneToggle3, 4 and 5), and Chart9, the differential page's bars.
struct ToneSurfaces {
    std::array<QBoxLayout*, 3> rows{};
    QCustomPlot* bars = nullptr;
};

class SyncTone : public QObject {
    Q_OBJECT
  public:
    static constexpr int kStaleMs = 1000;  // no snapshot this long: silence

    SyncTone(zk::vacuum::VacuumPipeline& pipeline, const ToneSurfaces& surfaces,
             QObject* parent = nullptr);
    ~SyncTone() override;

    // The toggles' state, kept by the settings store; the toggles show it while a sound output
    // exists.
    void setOn(bool on);
    bool isOn() const { return on_; }
    // The page area changed (JvNavigationPane1Change).
    void pageShown(zk::Page page);
    // "Hauptmenu" of a vacuum sheet and exit: the tone ends until a vacuum page is entered again.
    void stop();
    // A click on the bar of channel 1..4; on the followed clicked channel again, or any other
    // number: back to the channel farthest from the reference.
    void chooseChannel(int channel);
    // While the guide runs, the screw it names and that screw's difference (or done); none: the
    // tone follows a channel again.
    void setGuideTarget(const std::optional<zk::tone::ToneFollower::GuideTarget>& target);
    int clickedChannel() const { return follower_.clicked(); }
    int followedChannel() const { return follower_.followed(); }
    const zk::tone::ToneGenerator& generator() const { return generator_; }
    const std::array<ToneToggle*, 3>& toggles() const { return toggles_; }

    // Replaceable for tests: whether a sound output exists (asked on entering a vacuum page),
    // and the output made on first use.
    void setOutputCheck(std::function<bool()> check);
    void setSinkFactory(
        std::function<std::unique_ptr<zk::tone::ToneSink>(zk::tone::ToneGenerator&)> make);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void follow(const zk::vacuum::VacuumSnapshot& s);
    void refreshAvailability();
    void showOn();
    void play(bool sound);

    zk::tone::ToneGenerator generator_;
    zk::tone::ToneFollower follower_;
    QElapsedTimer clock_;  // the follower's time
    std::array<ToneToggle*, 3> toggles_{};
    QObject* chart_ = nullptr;  // Chart9
    std::function<bool()> output_check_;
    std::function<std::unique_ptr<zk::tone::ToneSink>(zk::tone::ToneGenerator&)> make_sink_;
    std::unique_ptr<zk::tone::ToneSink> sink_;
    zk::vacuum::VacuumSnapshot last_{};
    std::optional<zk::tone::ToneFollower::GuideTarget> guide_;
    QTimer stale_;
    bool on_ = false;
    bool available_ = true;
    bool page_ = false;  // a vacuum page is shown and no "Hauptmenu" since
    bool playing_ = false;
};

}  // namespace zk::ui::tone
