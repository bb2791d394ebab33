#pragma once
// The record/playback row of TabSheet3: record (JvXPButton58), stop (JvXPButton20), play
// (JvXPButton80), pause (JvXPButton81), the lamps JvLED3 / JvLED12 / JvLED1 of RecordingActive,
// PlaybackActive and DisplayPaused, the position slider JvTrackBar6 and Playback_Timer's step.
// The files themselves are recording/'s; this class only runs the buttons, the flags and the
// link's timers.
#include <QObject>
#include <QString>
#include <QTimer>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>

#include "recording/log_writer.h"
#include "recording/playback.h"
#include "ui/kit/window_services.h"
#include "vacuum/channel_state.h"

namespace zk::vacuum {
class VacuumPipeline;
}

namespace zk::ui::vacuum {

class CurvesSheet;

// What the controls need of the window beyond WindowServices.
struct RecordingHooks {
    std::function<QString()> vehicleFolder;               // CurrentVehicleFolder
    std::function<void(bool)> setReceiveEnabled;          // the receive timer RX
    std::function<void(bool)> setSupervisionEnabled;      // the device timer Poll_Device
    std::function<void(std::string)> replaceReceiveText;  // ReceiveText := text
    std::function<std::string_view()> receiveText;        // ReceiveText
};

class RecordingControls : public QObject {
    Q_OBJECT
  public:
    RecordingControls(WindowServices& services, CurvesSheet& sheet, QTimer& playbackTimer,
                      zk::vacuum::ChannelState& channels, zk::vacuum::VacuumPipeline& pipeline,
                      RecordingHooks hooks, QObject* parent = nullptr);

    // Replaceable for tests: the file dialog (empty = cancelled), the Yes/No question, the error
    // display and the clock.
    std::function<QString(const QString& folder)> chooseFile;
    std::function<bool(const QString& question)> askYesNo;
    std::function<void(const QString& text)> showError;
    std::function<std::tm()> localTime;

    void recordClick();  // JvXPButton58
    void stopClick();    // JvXPButton20
    void playClick();    // JvXPButton80
    void pauseClick();   // JvXPButton81
    void Playback_TimerTimer();
    void JvTrackBar6Change(int position);

    void LOG_ON();
    void LOG_OFF();  // also the page change's: RecordingActive stays as it is
    // ReturnToMainMenu cleared PlaybackActive and stopped the playback timer.
    void playbackEndedByMainMenu();
    // FormClose: PlaybackLines released, the recording file closed.
    void formClose();

    const zk::recording::Playback& playback() const { return playback_; }
    const zk::recording::RecordingWriter& writer() const { return writer_; }
    QTimer& playbackTimer() { return timer_; }

  private:
    void writeLine(const std::string& line);
    void play(const std::string& block);
    void backToLive();
    void holdLink(bool held);
    void readFailed();
    void tellOnce(const QString& text);
    QString message(const char* name) const;  // a message label's text in the language in force
    void setButtons(bool record, bool playAndPause);
    void showLamps();
    zk::AppState& flags() { return services_.state(); }

    WindowServices& services_;
    CurvesSheet& sheet_;
    QTimer& timer_;
    zk::vacuum::ChannelState& channels_;
    zk::vacuum::VacuumPipeline& pipeline_;
    RecordingHooks hooks_;
    zk::recording::RecordingWriter writer_;
    zk::recording::Playback playback_;
    bool told_ = false;       // this recording's failure was told
    bool link_held_ = false;  // playback switched the device supervision off
};

}  // namespace zk::ui::vacuum
