#pragma once
// The tester over real USB through libftdi1. A reader thread drains the chip into a bounded
// buffer, so the queue status is the number of bytes already received and a read never waits.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "link/driver.h"

struct ftdi_context;

namespace zk {

class FtdiDriver : public Driver {
  public:
    // The receive buffer keeps at most this many bytes; bytes arriving while it is full are
    // dropped (the newest go, what is already buffered stays in order).
    static constexpr std::size_t kReceiveCap = 1 << 20;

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
    int checked(int ftdiResult);
    void readLoop();

    std::vector<Listed> listed_;
    ftdi_context* handle_ = nullptr;  // the open device, or null
    std::thread reader_;
    std::atomic<bool> running_{false};
    std::atomic<bool> gone_{false};
    std::mutex receivedMutex_;
    std::vector<std::uint8_t> received_;
};

}  // namespace zk
