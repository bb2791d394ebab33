#pragma once
// The real USB enumeration behind `zelkor2 --check-device`: libftdi1 lists the FTDI chips; the
// kernel's device tree (sysfs) gives their strings without opening them, and which serial port
// the kernel's driver made of them; the device nodes say whether this user may open them.
#include <string>

#include "link/device_check.h"

namespace zk {

// The details of the chip at USB bus/address, read from `sysfsDevices` (normally
// /sys/bus/usb/devices) and `devRoot` (normally /dev). Missing entries leave fields empty.
UsbSerialChip describeChip(const std::string& sysfsDevices, const std::string& devRoot, int bus,
                           int address);

class SystemUsbInventory : public UsbInventory {
  public:
    std::vector<UsbSerialChip> chips() override;
    HostFacts host() override;

  private:
    bool listed_ = true;
};

}  // namespace zk
