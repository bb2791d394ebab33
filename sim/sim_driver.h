#pragma once
// The simulated tester behind the program's driver interface, in-process: one device
// "ZELKOR-II USB" with serial number "SIM00001", and a cable that tests or a menu can pull.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "link/driver.h"
#include "sim/options.h"
#include "sim/screw_command.h"
#include "sim/tester.h"

namespace zk::sim {

class SimDriver : public zk::Driver {
  public:
    using ClockFunction = std::function<TimePoint()>;

    explicit SimDriver(Options options = {}, ClockFunction clock = &Clock::now);

    int deviceCount(std::uint32_t& count) override;
    int description(std::uint32_t index, std::string& text) override;
    int serialNumber(std::uint32_t index, std::string& text) override;
    int openByDescription(const std::string& description) override;
    int reset() override;
    int setTimeouts(std::uint32_t readMs, std::uint32_t writeMs) override;
    int setBaudRate(std::uint32_t baud) override;
    int setDataCharacteristics(std::uint8_t wordLength, std::uint8_t stopBits,
                               std::uint8_t parity) override;
    int setFlowControl(std::uint16_t flow, std::uint8_t xon, std::uint8_t xoff) override;
    int queueStatus(std::uint32_t& waiting) override;
    int read(std::uint8_t* buffer, std::uint32_t count, std::uint32_t& got) override;
    int write(const std::uint8_t* buffer, std::uint32_t count, std::uint32_t& written) override;
    int setLatencyTimer(std::uint8_t ms) override;
    int setBitMode(std::uint8_t mask, std::uint8_t mode) override;
    int close() override;

    // Pulls the cable: the open handle goes dead and the device disappears.
    void unplug();
    // Plugs it back in: the tester starts afresh in its main menu.
    void plug();
    bool plugged() const;
    // The user changes the menu language on the tester.
    void setLanguage(Language language);
    // How often the tester's reset line has been pulsed through the USB chip.
    int resetPulses() const;
    // The engine's adjusting screws, for a panel where the user turns them: their names, a turn
    // of one (false for a name the engine does not have) and how far each has been turned.
    // They stay where they are while the cable is pulled and plugged back.
    std::vector<std::string> screwNames() const;
    bool turnScrew(std::string_view name, double turns);
    std::optional<double> screwTurns(std::string_view name) const;
    // Runs one "turn screw A by 0.5" line on the screws (see screw_command.h).
    ScrewCommandOutcome runScrewCommand(std::string_view line);

    static constexpr const char* kDescription = "ZELKOR-II USB";
    static constexpr const char* kSerialNumber = "SIM00001";

  private:
    int settingStatus() const;
    void pump();

    Options options_;
    ClockFunction clock_;
    mutable std::mutex mutex_;
    std::unique_ptr<Tester> tester_;
    std::string received_;  // bytes from the tester not yet read by the program
    bool plugged_ = true;
    bool open_ = false;
    bool handleDead_ = false;       // opened before the cable was pulled: stays dead until closed
    bool resetLineDriven_ = false;  // bit-bang mode with D2 as output: the tester's reset held
    int resetPulses_ = 0;
};

}  // namespace zk::sim
