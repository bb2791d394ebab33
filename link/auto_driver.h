#pragma once
// The default link: FTDI devices reached through libftdi1 first, then serial ports whose USB
// description is one the tester reports (a chip owned by the kernel's ftdi_sio driver). Both
// appear as one device list; opening goes through whichever backend owns the device.
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "link/driver.h"

namespace zk {

// One serial port as the system lists it.
struct SerialPortEntry {
    QString description;  // USB product description of the chip behind the port
    QString serial;       // USB serial number; empty when the system knows none
    QString portName;     // "ttyUSB0"
    QString path;         // "/dev/ttyUSB0"
};

// Where the automatic driver finds serial ports and how it opens one. The defaults ask
// QSerialPortInfo and open a SerialDriver; tests hand in their own.
struct SerialPorts {
    std::function<std::vector<SerialPortEntry>()> list;
    std::function<std::unique_ptr<Driver>(const QString& path, const std::string& description)>
        open;
};

class AutoDriver : public Driver {
  public:
    // The USB backend and the serial ports are handed in so tests can script them; the defaults
    // are FtdiDriver and the system's serial ports.
    explicit AutoDriver(std::unique_ptr<Driver> usb = nullptr, SerialPorts ports = {});
    ~AutoDriver() override;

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
    bool threadBound() const override { return active_ && active_->threadBound(); }

  private:
    struct Entry {
        std::string description;
        std::string serial;
        QString portPath;  // empty for a device of the USB backend
    };

    void listSerialPorts();
    int openSerialPort(const std::string& description);

    std::unique_ptr<Driver> usb_;
    SerialPorts ports_;
    std::unique_ptr<Driver> serial_;
    Driver* active_ = nullptr;
    std::vector<Entry> entries_;
};

}  // namespace zk
