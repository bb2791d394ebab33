#pragma once
// The tester behind a serial port (--port PATH, or a port the kernel's ftdi_sio driver owns).
// The one port at PATH stands for one device. Lives on the window thread, whose event loop fills
// the port's receive buffer.
#include <QString>
#include <memory>
#include <string>

#include "link/driver.h"

class QSerialPort;

namespace zk {

class SerialDriver : public Driver {
  public:
    explicit SerialDriver(QString path, std::string description = "ZELKOR-II USB");
    ~SerialDriver() override;
    SerialDriver(const SerialDriver&) = delete;
    SerialDriver& operator=(const SerialDriver&) = delete;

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
    bool threadBound() const override { return true; }

  private:
    bool present() const;
    bool isOpen() const;
    bool hungUp() const;
    bool gone();
    int openStatus() const;

    QString path_;
    std::string description_;
    std::unique_ptr<QSerialPort> port_;
    bool failed_ = false;  // hung up or vanished since opening
};

}  // namespace zk
