#pragma once
// What the program keeps in the chosen vehicle's journal: the vacuum state before and after a
// synchronisation (by the buttons, an "after" by itself when a synchronisation log run ends with
// "READY!", and one when the guide says "done"; with the screw layout known, each with every
// screw's difference), the fault lists the tester sends when a read or a clear is over, and the
// instrument readings kept with "Merken". Each entry goes to the folder the caller names at that
// moment (the current vehicle folder, "other" when none is chosen).
#include <QDateTime>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "guide/screw_layout.h"
#include "history/journal.h"
#include "history/kept_values.h"

namespace zk::history {

class HistoryKeeper {
  public:
    using FolderSource = std::function<QString()>;
    using Clock = std::function<QDateTime()>;
    using LayoutSource = std::function<std::optional<zk::guide::ScrewLayout>()>;

    explicit HistoryKeeper(FolderSource folder, Clock clock = nullptr);

    AppendResult keepBefore(const zk::vacuum::VacuumSnapshot& snapshot);
    AppendResult keepAfter(const zk::vacuum::VacuumSnapshot& snapshot);
    // The guide said "done": the snapshot it finished on as an "after" kept by itself, with the
    // layout the guide ran and each screw's difference.
    AppendResult keepGuidedAfter(const zk::vacuum::VacuumSnapshot& snapshot,
                                 const zk::guide::ScrewLayout& layout);
    // The guide started on a visit without a "before": the state it first measured, kept as the
    // "before" by itself, with the layout the guide runs and each screw's difference.
    AppendResult keepGuidedBefore(const zk::vacuum::VacuumSnapshot& snapshot,
                                  const zk::guide::ScrewLayout& layout);
    AppendResult keepFaults(const KeptFaults& faults);
    AppendResult keepReading(const zk::modes::InstrumentReading& reading);

    // Every snapshot of the vacuum pipeline. When the synchronisation log first shows "READY!",
    // the speed has just jumped (the throttle blip that ends the run): the last steady snapshot
    // before it, one the log recorded (`logged`: speed and peaks of one moment), is kept as an
    // "after" by itself, once per start of the log, and never while the values are not live.
    // Returns the result when it kept one.
    std::optional<AppendResult> watch(const zk::vacuum::VacuumSnapshot& snapshot);

    // Whether the values are live (the tester connected, no recording playing). A state or a
    // reading is kept only then; otherwise it is refused with AppendError::NotLive, as stale
    // values would be stored with the current time. Without a source everything counts as live.
    void setLiveSource(std::function<bool()> live) { live_ = std::move(live); }
    bool live() const { return !live_ || live_(); }

    // The screw layout of the vehicle entries go to now (its "Screws.json"), or none. Every state
    // kept while one is known carries each screw's difference. Without a source, none is known.
    void setLayoutSource(LayoutSource layout) { layout_ = std::move(layout); }

    // Told after every entry that reached the disk.
    void setKeptListener(std::function<void(const Entry&)> listener) {
        kept_ = std::move(listener);
    }
    QString folder() const { return folder_ ? folder_() : QString(); }

  private:
    AppendResult keep(EntryKind kind, QJsonObject values);
    AppendResult keepGuided(EntryKind kind, const zk::vacuum::VacuumSnapshot& snapshot,
                            const zk::guide::ScrewLayout& layout);
    KeptState stateOf(const zk::vacuum::VacuumSnapshot& snapshot, bool automatic) const;

    FolderSource folder_;
    Clock clock_;
    LayoutSource layout_;
    std::function<void(const Entry&)> kept_;
    std::function<bool()> live_;
    bool wasReady_ = false;
    std::uint32_t logRun_ = 0;
    bool keptThisRun_ = false;
    std::optional<zk::vacuum::VacuumSnapshot> steady_;
};

// The result of a fault-memory sequence, from the tester's message: "*M20" with 3 (the Motronic
// list read), "*M30" with 1 (the Motronic clear's result), "*M400" with "1" (the ABS list) and
// "*M500" with "1" (the ABS clear's result). Nothing for any other message or step.
std::optional<KeptFaults> faultResultOf(std::string_view tag, std::string_view step,
                                        const QStringList& lines);

}  // namespace zk::history
