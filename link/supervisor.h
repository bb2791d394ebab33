#pragma once
// The body of the 200 ms device timer (Poll_DeviceTimer): finds and opens the tester while none
// is open, and notices its loss while one is.
#include <functional>
#include <string>
#include <string_view>

#include "link/driver.h"
#include "protocol/app_state.h"

namespace zk {

inline constexpr std::string_view kVoltigaDescription = "VOLTIGA 2 USB";
inline constexpr std::string_view kZelkorDescription = "ZELKOR-II USB";
inline constexpr std::string_view kUnknownSoftwareVersion = "Softwareversion?";

// Status bar text of a driver status (FT_Error_Report); empty for an unknown status.
std::string ftErrorText(int status);

// True for the two descriptions the tester's chip reports, compared whole and case-sensitively.
bool isAcceptedDescription(std::string_view description);

enum class UnitLampColour { Olive, Yellow };

struct SupervisorHooks {
    std::function<void(const std::string& text)> setStatusText;  // JvNavPanelHeader1
    std::function<void(UnitLampColour)> setUnitLamp;
    std::function<void(bool enabled)> setRxTimerEnabled;
    // Drops what is left of the received text before a newly opened link is greeted: the head of
    // a message cut off by an unplug would otherwise swallow the tester's first answer.
    std::function<void()> discardReceived;
    // Sends a command line; the window sends "M99" this way and waits its 10 ms after it.
    std::function<void(std::string_view command)> send;
    // Page `info` and side sheet `TabSheet1`, with the page-entry actions if the page changes.
    std::function<void()> showMainPage;
    std::function<void()> clearPersonalisationLines;  // Label11, Label13, Label23, Label26
    std::function<void(const std::string& text)> setSoftwareVersionText;  // Label27
};

class Supervisor {
  public:
    // The serial number keeps at most this many characters.
    static constexpr std::size_t kSerialLength = 16;
    // A driver that reports more devices than this is only scanned this far.
    static constexpr std::uint32_t kMaxScannedDevices = 256;

    Supervisor(Driver& driver, AppState& state, SupervisorHooks hooks);

    void tick();

  private:
    void scan();
    void rememberSerialNumber();
    int openTester();
    void greet();
    void supervise();
    void report(int status);
    void applyNormalLineSettings();

    Driver& driver_;
    AppState& state_;
    SupervisorHooks hooks_;
};

}  // namespace zk
