/*
 * Turns the pipeline's snapshots into a guiding tone and marks the followed channel on the
 * toggles. Each snapshot goes through follow(), where follower_ works out the channel and tone and
 * generator_ receives them while playing. Sound needs three things at once: on_ (the user's wish),
 * available_ (an output device) and page_ (a vacuum page showing). The methods that change one of
 * them end in play(), which starts or stops the sink.
 */
#include "ui/tone/sync_tone.h"

#include <qcustomplot.h>
#include <QCheckBox>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <cmath>

#include "tone/audio/tone_output.h"
#include "ui/tone/tone_toggle.h"
#include "vacuum/vacuum_pipeline.h"

namespace zk::ui::tone {

namespace {
bool isVacuumPage(zk::Page page) {
    return page == zk::Page::anzeigeunterdruck || page == zk::Page::differenzdruck ||
           page == zk::Page::differenzdruck2 || page == zk::Page::synchronlog;
}
}  // namespace

SyncTone::SyncTone(zk::vacuum::VacuumPipeline& pipeline, const ToneSurfaces& surfaces,
                   QObject* parent)
    : QObject(parent),
      output_check_(&zk::tone::ToneOutput::defaultOutputPresent),
      make_sink_([](zk::tone::ToneGenerator& g) -> std::unique_ptr<zk::tone::ToneSink> {
          return std::make_unique<zk::tone::ToneOutput>(g);
      }) {
    for (std::size_t k = 0; k < surfaces.rows.size(); ++k) {
        QBoxLayout* row = surfaces.rows[k];
        // A missing row leaves its toggle unset, which is why the loops over toggles_ test each
        // entry.
        if (!row) continue;
        toggles_[k] = new ToneToggle(int(k) + 3, row->parentWidget());
        row->addWidget(toggles_[k]);
        // The state, not the click: an accessible toggle sends no click.
        connect(toggles_[k]->checkBox(), &QCheckBox::toggled, this, &SyncTone::setOn);
    }
    if (surfaces.bars) {
        chart_ = surfaces.bars;
        chart_->installEventFilter(this);
    }
    clock_.start();
    // Every snapshot restarts this timer, so it fires only after kStaleMs without one. The empty
    // snapshot then replaces the old values, which would otherwise go on steering the tone.
    stale_.setSingleShot(true);
    stale_.setInterval(kStaleMs);
    connect(&stale_, &QTimer::timeout, this, [this] {
        last_ = {};
        follow(last_);
    });
    pipeline.addSnapshotListener([this](const zk::vacuum::VacuumSnapshot& s) {
        last_ = s;
        stale_.start();
        follow(s);
    });
    showOn();
}

SyncTone::~SyncTone() {
    // Runs before any member is destroyed, so the generator is quiet by the time the sink goes.
    generator_.silence();
}

// Any toggle sets the one shared state, and showOn() brings the others into line.
void SyncTone::setOn(bool on) {
    on_ = on;
    showOn();
    play(on_ && available_ && page_);
}

void SyncTone::pageShown(zk::Page page) {
    const bool vacuum = isVacuumPage(page);
    // The device is checked only on coming from another kind of page, not between vacuum pages.
    // page_ is still false during that check, so sound can start only at the play() below.
    if (vacuum && !page_) refreshAvailability();
    page_ = vacuum;
    play(on_ && available_ && page_);
}

// Leaves on_ and the toggles as they are, so the tone comes back when pageShown() next reports a
// vacuum page.
void SyncTone::stop() {
    page_ = false;
    play(false);
}

void SyncTone::chooseChannel(int channel) {
    follower_.choose(channel);
    // Applies the choice to the last snapshot at once instead of waiting for the next.
    follow(last_);
}

void SyncTone::setGuideTarget(const std::optional<zk::tone::ToneFollower::GuideTarget>& target) {
    // Only stored; it takes effect at the next follow().
    guide_ = target;
}

void SyncTone::setOutputCheck(std::function<bool()> check) {
    output_check_ = std::move(check);
    refreshAvailability();
}

void SyncTone::setSinkFactory(
    std::function<std::unique_ptr<zk::tone::ToneSink>(zk::tone::ToneGenerator&)> make) {
    // The old sink is stopped before it is destroyed, and play() then makes a new one from the new
    // factory if sound is due.
    play(false);
    sink_.reset();
    make_sink_ = std::move(make);
    play(on_ && available_ && page_);
}

void SyncTone::follow(const zk::vacuum::VacuumSnapshot& s) {
    // Updated even while silent, so the toggles' marks stay current and play() can start with the
    // right tone. A cue that falls due in silence is dropped.
    const zk::tone::ToneFollower::Step step = follower_.update(s, clock_.elapsed(), guide_);
    for (ToneToggle* t : toggles_)
        if (t) t->setFollowed(step.channel);
    if (!playing_) return;
    if (step.cue) generator_.cue();
    generator_.set(step.tone);
}

void SyncTone::refreshAvailability() {
    // With no check set, an output is taken to be present.
    available_ = !output_check_ || output_check_();
    for (ToneToggle* t : toggles_)
        if (t) {
            const QSignalBlocker quiet(t->checkBox());  // no device switches nothing off
            t->setAvailable(available_);
        }
    showOn();
    play(on_ && available_ && page_);
}

void SyncTone::showOn() {
    for (ToneToggle* t : toggles_)
        if (t) {
            // Without the blocker, unchecking for a missing device would call setOn(false) and
            // lose the user's wish; as it is, on_ survives and the tone resumes once a device is
            // found.
            const QSignalBlocker quiet(t->checkBox());
            t->checkBox()->setChecked(on_ && available_);
        }
}

void SyncTone::play(bool sound) {
    // Repeated calls with the same state do nothing, so callers need not know whether sound is
    // already playing.
    if (sound == playing_) return;
    playing_ = sound;
    if (!sound) {
        generator_.silence();
        if (sink_) sink_->stop();
        return;
    }
    // Set before the sink starts, so it begins with the current tone and not an earlier one. The
    // sink is made on first use and kept for later starts.
    generator_.set(follower_.tone());
    if (!sink_ && make_sink_) sink_ = make_sink_(generator_);
    if (sink_) sink_->start();
}

// A click into the column of a bar chooses that channel (the bar may be too short to hit).
bool SyncTone::eventFilter(QObject* watched, QEvent* event) {
    if (watched == chart_ && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        auto* chart = static_cast<QCustomPlot*>(chart_);
        if (mouse->button() == Qt::LeftButton && chart->xAxis) {
            const double x = chart->xAxis->pixelToCoord(mouse->position().x());
            // Bars stand at whole x values, so rounding finds the column: a click at 2.3 gives 2,
            // one at 2.6 gives 3. Height is not looked at.
            const long column = std::lround(x);
            chooseChannel(std::abs(x - double(column)) <= 0.5 ? int(column) : 0);
        }
    }
    // The click is passed on, so the chart still handles it itself.
    return QObject::eventFilter(watched, event);
}

}  // namespace zk::ui::tone
