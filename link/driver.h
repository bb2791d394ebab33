#pragma once
// The one interface behind which the tester's USB serial link sits. Real USB (libftdi1), a serial
// port (--port PATH) and the simulated tester implement it; everything above talks only to this.
// Every call returns a driver status: 0 is success, 1 to 6 are the codes below.
#include <cstdint>
#include <string>

namespace zk {

enum DriverStatus : int {
    kOk = 0,
    kInvalidHandle = 1,
    kDeviceNotFound = 2,
    kDeviceNotOpened = 3,
    kIoError = 4,
    kInsufficientResources = 5,
    kInvalidParameter = 6,
};

// Size of the shared receive and send buffers; a read never asks for more than this.
inline constexpr std::uint32_t kDriverBufferSize = 65536;

class Driver {
  public:
    virtual ~Driver() = default;

    // Discovery: number of attached devices, and description / serial number by index.
    virtual int deviceCount(std::uint32_t& count) = 0;
    virtual int description(std::uint32_t index, std::string& text) = 0;
    virtual int serialNumber(std::uint32_t index, std::string& text) = 0;

    // Opens the device whose description equals `description` (whole, case-sensitive).
    virtual int openByDescription(const std::string& description) = 0;
    virtual int reset() = 0;
    virtual int setTimeouts(std::uint32_t readMs, std::uint32_t writeMs) = 0;
    virtual int setBaudRate(std::uint32_t baud) = 0;
    // wordLength 8, stopBits 0 = one, parity 0 = none.
    virtual int setDataCharacteristics(std::uint8_t wordLength, std::uint8_t stopBits,
                                       std::uint8_t parity) = 0;
    // flow 0 = none.
    virtual int setFlowControl(std::uint16_t flow, std::uint8_t xon, std::uint8_t xoff) = 0;
    // Number of received bytes waiting. A non-zero status means the tester is gone.
    virtual int queueStatus(std::uint32_t& waiting) = 0;
    // Reads up to `count` bytes that are already waiting (never blocks for more).
    virtual int read(std::uint8_t* buffer, std::uint32_t count, std::uint32_t& got) = 0;
    virtual int write(const std::uint8_t* buffer, std::uint32_t count, std::uint32_t& written) = 0;
    virtual int setLatencyTimer(std::uint8_t ms) = 0;
    virtual int setBitMode(std::uint8_t mask, std::uint8_t mode) = 0;
    // Closes the handle; closing when nothing is open fails harmlessly.
    virtual int close() = 0;
    // True when the open device may only be used from the thread that opened it (a serial port
    // lives on the window thread); another thread must hand its calls over to that one.
    virtual bool threadBound() const { return false; }
};

}  // namespace zk
