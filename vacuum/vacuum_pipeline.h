#pragma once
// DRAW_GRAPH and its companions: one vacuum block in, the vacuum pages updated. Widget-free; the
// pages are reached through VacuumView only, the shared flags through AppState.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "protocol/app_state.h"
#include "vacuum/channel_state.h"
#include "vacuum/vacuum_snapshot.h"
#include "vacuum/vacuum_view.h"

namespace zk::vacuum {

class PipelineParts;
struct DifferentialDisplay;

class VacuumPipeline {
  public:
    VacuumPipeline(ChannelState& state, VacuumView& view, zk::AppState& flags);
    ~VacuumPipeline();
    VacuumPipeline(const VacuumPipeline&) = delete;
    VacuumPipeline& operator=(const VacuumPipeline&) = delete;

    // DRAW_GRAPH: decodes the first "*CHA" found in receiveText (text form while
    // flags.playbackActive, binary otherwise) and runs speed, minimum, intake fault, curve step
    // (curves page) and log step (log page, not on hold). Never throws; never reads out of bounds.
    void drawGraph(std::string_view receiveText);
    // A channel block on a vacuum page without curves or log (differential, round gauges,
    // before/after): decoded for the snapshot's engine speed only. Nothing is drawn, nothing
    // recorded, and nothing happens while a recording plays (playback runs drawGraph itself).
    void deriveSpeed(std::string_view receiveText);
    // While flags.recordingActive, every live block's text-form line goes here (no CR/LF).
    void setRecordSink(std::function<void(const std::string& line)> sink);
    void showDifferential();             // ANZEIGE_DIFFERENZDRUCK
    void resetGauges();                  // RESET_GAUGES, including SET_FIXIERTE_KLAPPE(0)
    void setFixedChannelDisplay(int n);  // SET_FIXIERTE_KLAPPE (playback: FixedChannel := n)
    void setChannelMaximum(const std::array<std::int32_t, 4>& values);  // from "*MAX"
    void resetSpeedDisplays();  // "*MAX" with largest 0: speed gauges and LinearGauge1 to 0
    void showAllOff();          // "*ALLOFF": the three speed displays 0
    void setChannelActivity(int channel, std::int32_t value);  // "*CHON" / SET_ANZAHL_KLAPPEN
    void clearSyncLog();                                       // loesche_synchron
    void startSyncLog();       // log start after the UI checked FixedChannel != 0 and sent
                               // "M110": loesche_synchron, SyncLogHold off (SpeedHistory kept)
    void toggleSyncLogHold();  // "Anzeige festhalten": off also zeroes SpeedHistory
    // Called with a fresh snapshot after every step that changes what the vacuum pages show
    // (peaks, activity, reference, speed, "READY!"), on the caller's thread.
    void addSnapshotListener(std::function<void(const VacuumSnapshot&)> listener);
    // The latest snapshot, published or not.
    VacuumSnapshot snapshot() const;
    std::uint64_t discardedBlocks() const;
    // The reading of the latest speed step (-1 for none), unaffected by the ">>>>" display.
    int lastSpeed() const;
    const ChannelState& state() const;

  private:
    int decodeBlock(std::string_view text);  // the block's channel index, -1 when it ends here
    void runCommonSteps(int q);
    void showCurve(int q);
    void runLogStep(int q, int r);
    void publishSnapshot();
    void updateDampedDeviations(const DifferentialDisplay& shown);

    ChannelState& state_;
    VacuumView& view_;
    zk::AppState& flags_;
    std::unique_ptr<PipelineParts> parts_;
};

}  // namespace zk::vacuum
