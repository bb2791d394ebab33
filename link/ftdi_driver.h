#pragma once
// The tester over real USB through libftdi1. The open device is an FtdiLink: its reader thread
// drains the chip, and every device-control call and write keeps the reader out (libftdi1 is not
// thread-safe per context).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "link/driver.h"
#include "link/ftdi_link.h"

namespace zk {

class FtdiDriver : public Driver {
  public:
    FtdiDriver();
    ~FtdiDriver() override;
    FtdiDriver(const FtdiDriver&) = delete;
    FtdiDriver& operator=(const FtdiDriver&) = delete;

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

  private:
    struct Listed {
        std::string description;
        std::string serial;
    };

    int listDevices();
    template <class Call>
    int control(Call&& call);

    std::vector<Listed> listed_;
    std::unique_ptr<FtdiLink> link_;  // the open device, or null
};

}  // namespace zk
