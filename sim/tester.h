#pragma once
// The virtual ZELKOR-II: reads command lines, answers them and streams the readings of its
// current mode, on a clock the caller passes in (so tests run it deterministically).
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/engine.h"
#include "sim/loader.h"
#include "sim/options.h"
#include "sim/outbox.h"
#include "sim/random.h"

namespace zk::sim {

enum class Mode {
    Menu,
    Vacuum,
    MotronicRead,
    MotronicReading,
    MotronicClear,
    MotronicClearing,
    AbsRead,
    AbsReading,
    AbsClear,
    AbsClearing,
    Throttle,
    ThrottleSampling,
    Voltmeter,
    Scope,
    Setup,
    Dwell,
    Thermometer,
    BrakeFluid,
    Loader,
};

class Tester {
  public:
    explicit Tester(Options options);
    Tester(const Tester&) = delete;
    Tester& operator=(const Tester&) = delete;

    // Bytes written by the program; every carriage return completes one command line.
    void receive(std::string_view bytesFromProgram, TimePoint now);
    // Everything the tester has sent up to `now` and not handed out before.
    std::string takeOutput(TimePoint now);
    // The user picks the menu language on the tester itself.
    void setLanguage(Language language, TimePoint now);
    // Called with every complete command line the program sent (without its carriage return).
    void setCommandObserver(std::function<void(std::string_view line)> observer) {
        observer_ = std::move(observer);
    }

    // The reset line of the USB chip pulsed: an armed loader starts, otherwise the firmware
    // restarts into its main menu (sending nothing).
    void resetPulse(TimePoint now);
    const Loader& loader() const { return loader_; }
    const std::string& firmwareVersion() const { return version_; }

    Mode mode() const { return mode_; }
    const Options& options() const { return options_; }
    // The engine's adjusting screws; they stay where they are when the tester restarts.
    ThrottleLinkage& linkage() { return engine_.linkage(); }

  private:
    std::function<void(std::string_view)> observer_;
    struct Display {
        int brightness = 120;
        int contrast = 140;
        int style = 0;    // 0 lines, 1 dots
        int inverse = 0;  // 0 normal, 1 inverse
    };
    struct Scope {
        int timebase = 2;
        int range = 6;
        int triggerLevel = 300;
        int autoTrigger = 1;
        int risingSlope = 1;
        int timing3 = 10;
        int stb = 5;
    };

    void advance(TimePoint now);
    void rebootIntoNewFirmware(TimePoint now);
    void handleLine(std::string_view line, TimePoint now);
    bool handleModeRequest(std::string_view command, TimePoint now);
    void handleSetting(std::string_view command, std::string_view argument, TimePoint now);
    void handlePersonalisation(std::string_view argument, TimePoint now);
    void handleDisplaySetting(std::string_view argument, TimePoint now);
    void handleScopeSetting(std::string_view command, std::string_view argument, TimePoint now);
    void enterMode(Mode mode, TimePoint now);
    void send(std::string message, TimePoint at) { outbox_.send(std::move(message), at); }

    void tick(int index, TimePoint at);
    void vacuumCycle(int index, TimePoint at);
    void followSyncRun(TimePoint at);
    void scriptedPrompt(int index, std::string_view ignitionCode, std::string_view ready,
                        TimePoint at);
    void traceRead(int index, std::string_view tag, TimePoint at);
    void clearing(int index, std::string_view tag, TimePoint at);
    void scopeSweepTick(int index, TimePoint at);
    void instrumentReading(int index, TimePoint at);
    std::string displayMessage(std::string_view tag) const;

    Options options_;
    Random random_;
    Outbox outbox_;
    Engine engine_;

    Mode mode_ = Mode::Menu;
    TimePoint modeStart_{};
    std::optional<TimePoint> nextTick_;
    Clock::duration period_{};
    int tickIndex_ = 0;

    std::optional<TimePoint> syncRunStart_;
    bool engineStopReported_ = false;
    int fixedChannel_ = 0;

    Display display_;
    Scope scope_;
    bool personalised_ = true;
    std::array<std::string, 4> personalLines_{"ZELKOR-II", "Werkstatt Simulator", "Testplatz 1",
                                              ""};

    std::string line_;
    bool lineOverflow_ = false;

    // Fault memories: codes still stored (a clear empties them) and the read under way.
    int motronicStored_ = 0;
    int absStored_ = 0;
    std::vector<std::vector<std::string>> readTicks_;
    Loader loader_;
    std::string version_ = "V2.3";
};

}  // namespace zk::sim
