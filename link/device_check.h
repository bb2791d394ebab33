#pragma once
// `zelkor2 --check-device`: tells a mechanic in plain sentences why the tester is or is not found.
// The USB enumeration sits behind `UsbInventory`, so the wording is tested with a scripted list.
#include <cstdint>
#include <string>
#include <vector>

namespace zk {

// One FTDI USB-serial chip on the bus, as far as this user can see it.
struct UsbSerialChip {
    std::string description;  // the chip's product string; empty when it could not be read
    std::string serial;
    std::uint16_t vendor = 0x0403;
    std::uint16_t product = 0;
    int bus = 0;
    int address = 0;
    bool usbAccess = false;  // this user may open the USB device (what libftdi1 needs)
    std::string ttyPath;     // "/dev/ttyUSB0" when the kernel's serial driver owns the chip
    bool ttyAccess = false;  // this user may open ttyPath
};

struct HostFacts {
    bool usbListed = true;  // false: USB could not be listed at all
    bool udevRuleInstalled = false;
    bool modemManager = false;  // installed
    bool brltty = false;        // installed
};

class UsbInventory {
  public:
    virtual ~UsbInventory() = default;
    virtual std::vector<UsbSerialChip> chips() = 0;
    virtual HostFacts host() = 0;
};

enum class DeviceVerdict { CanOpen = 0, NoneConnected = 1, CannotOpen = 2 };

struct DeviceCheck {
    std::string text;  // lines ending in '\n'
    DeviceVerdict verdict = DeviceVerdict::NoneConnected;
    int exitCode() const { return static_cast<int>(verdict); }
};

inline constexpr const char* kUdevRuleName = "99-zelkor2.rules";

DeviceCheck checkDevice(UsbInventory& inventory);

}  // namespace zk
