#pragma once
// One run of the guide in the window: GuideSteps fed with every snapshot of the vacuum pipeline
// and a steady clock, from a start with a layout to a stop. Tells each status to its listener.
#include <QElapsedTimer>
#include <QObject>
#include <functional>
#include <optional>

#include "guide/guide_steps.h"
#include "vacuum/vacuum_snapshot.h"

namespace zk::vacuum {
class VacuumPipeline;
}

namespace zk::ui::guide {

class GuideRun : public QObject {
    Q_OBJECT
  public:
    using Listener =
        std::function<void(const zk::guide::GuideStatus&, const zk::guide::ScrewLayout&,
                           const zk::vacuum::VacuumSnapshot&)>;

    GuideRun(zk::vacuum::VacuumPipeline& pipeline, QObject* parent = nullptr);

    // Starts afresh with the layout, at once measured on the latest snapshot.
    void start(const zk::guide::ScrewLayout& layout);
    void stop();
    bool running() const { return steps_.has_value(); }
    // While running: the latest status and the layout.
    const zk::guide::GuideStatus* status() const;
    const zk::guide::ScrewLayout* layout() const;

    void setListener(Listener listener) { listener_ = std::move(listener); }
    // The steady clock in milliseconds (a test sets its own).
    void setClock(std::function<zk::guide::Millis()> clock) { clock_ = std::move(clock); }

  private:
    void feed(const zk::vacuum::VacuumSnapshot& snapshot);

    zk::vacuum::VacuumPipeline& pipeline_;
    std::optional<zk::guide::GuideSteps> steps_;
    QElapsedTimer elapsed_;
    std::function<zk::guide::Millis()> clock_;
    Listener listener_;
};

}  // namespace zk::ui::guide
