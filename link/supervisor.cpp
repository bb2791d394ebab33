/*
 * Keeps the link to the tester going by polling. The deviceOpen flag decides what a tick does:
 * while it is false the tick searches for a device and opens it, and while it is true the tick
 * only probes the open link. A successful open sets the flag and a failed probe clears it, so a
 * loss noticed in one tick starts a new search in the next. What the user sees goes out through
 * the hooks; each is tested before its call, so an owner may leave hooks empty.
 */
#include "link/supervisor.h"
#include "protocol/commands.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace zk {

// The text for kOk is the device name, which lets greet() use it as the front part of its status
// line.
std::string ftErrorText(int status) {
    switch (status) {
        case kOk:
            return "ZELKOR-II USB";
        case kInvalidHandle:
            return "Invalid Handle...";
        case kDeviceNotFound:
            return "Device Not Found....";
        case kDeviceNotOpened:
            return "Device Not Opened...";
        case kIoError:
            return "General IO Error...";
        case kInsufficientResources:
            return "Insufficient Resources...";
        case kInvalidParameter:
            return "Invalid Parameter ...";
        default:
            return {};
    }
}

bool isAcceptedDescription(std::string_view description) {
    return description == kVoltigaDescription || description == kZelkorDescription;
}

Supervisor::Supervisor(Driver& driver, AppState& state, SupervisorHooks hooks)
    : driver_(driver), state_(state), hooks_(std::move(hooks)) {}

void Supervisor::tick() {
    if (state_.deviceOpen) {
        supervise();
    } else {
        scan();
    }
}

void Supervisor::scan() {
    // Comes before greet(), which puts the stored serial number into the status text.
    rememberSerialNumber();
    driver_.close();  // releases the handle of a lost tester; failing is harmless
    const int status = openTester();
    if (status != kOk) {
        report(status);
        return;
    }
    greet();
}

// The last accepted device by index wins; a serial number stays until another scan finds one.
void Supervisor::rememberSerialNumber() {
    std::uint32_t count = 0;
    if (driver_.deviceCount(count) != kOk) return;
    // Bounds the loop against an absurd count: with 300 reported devices, only indexes 0 to 255
    // are asked.
    count = std::min(count, kMaxScannedDevices);
    for (std::uint32_t index = 0; index < count; ++index) {
        std::string description;
        if (driver_.description(index, description) != kOk) continue;
        if (!isAcceptedDescription(description)) continue;
        std::string serial;
        if (driver_.serialNumber(index, serial) != kOk) continue;
        if (serial.size() > kSerialLength) serial.resize(kSerialLength);
        state_.deviceSerialNumber = serial;
    }
}

int Supervisor::openTester() {
    const int status = driver_.openByDescription(std::string(kVoltigaDescription));
    // When both names fail, the caller sees the status of the second attempt only.
    if (status == kOk) return status;
    return driver_.openByDescription(std::string(kZelkorDescription));
}

// Failures of the set-up calls after a successful open are neither reported nor undo the open.
void Supervisor::greet() {
    if (hooks_.discardReceived) hooks_.discardReceived();
    state_.deviceOpen = true;
    driver_.reset();
    driver_.setTimeouts(2000, 2000);
    if (hooks_.setStatusText) {
        hooks_.setStatusText(ftErrorText(kOk) + "    Serial No.: " + state_.deviceSerialNumber);
    }
    if (hooks_.setUnitLamp) hooks_.setUnitLamp(UnitLampColour::Yellow);
    // The line settings have to be in place before the send hook below, or the first command would
    // go out at whatever speed the port had.
    applyNormalLineSettings();
    if (hooks_.setRxTimerEnabled) hooks_.setRxTimerEnabled(true);
    if (hooks_.send) hooks_.send(cmd::kMainMenu);
    state_.justConnected = true;
}

// SELECT_NORMAL_BAUDRATE
void Supervisor::applyNormalLineSettings() {
    driver_.setBaudRate(500000);
    driver_.setDataCharacteristics(8, 0, 0);
    driver_.setFlowControl(0, 0x11, 0x13);
}

// The handle is not closed here: the next scan closes it before opening again.
void Supervisor::supervise() {
    std::uint32_t waiting = 0;
    // Only the status matters here: the call serves as a probe, and the number of waiting bytes is
    // ignored.
    const int status = driver_.queueStatus(waiting);
    if (status == kOk) return;
    if (hooks_.showMainPage) hooks_.showMainPage();
    // From here on the next tick scans. The page hook above still ran with the flag set.
    state_.deviceOpen = false;
    report(status);
    if (hooks_.setRxTimerEnabled) hooks_.setRxTimerEnabled(false);
    if (hooks_.clearPersonalisationLines) hooks_.clearPersonalisationLines();
    if (hooks_.setSoftwareVersionText) {
        hooks_.setSoftwareVersionText(std::string(kUnknownSoftwareVersion));
    }
}

// FT_Error_Report
void Supervisor::report(int status) {
    // A status unknown to ftErrorText() blanks the status text.
    if (hooks_.setStatusText) hooks_.setStatusText(ftErrorText(status));
    if (hooks_.setUnitLamp) {
        hooks_.setUnitLamp(status == kOk ? UnitLampColour::Yellow : UnitLampColour::Olive);
    }
}

}  // namespace zk
