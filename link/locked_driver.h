#pragma once
// The program's link as the window and the firmware worker share it: one mutex around every
// driver call, so the two threads never meet inside a backend (the handle's open and close,
// the automatic driver's choice of backend, libftdi1's context). The mutex serves its callers in
// turn: while the worker writes block after block, the window's supervision and commands still
// get the link between two of its calls.
#include <functional>
#include <optional>

#include "link/driver.h"
#include "link/fifo_mutex.h"

namespace zk {

class LockedDriver : public Driver {
  public:
    explicit LockedDriver(Driver& inner) : inner_(inner) {}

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
    bool threadBound() const override;

    // Runs `call` on the backend under the lock, unless the backend open now may only be used
    // from its own thread: then nothing runs and the answer is empty. Deciding and calling under
    // one lock, a port that the supervision opens in between is never called from here.
    std::optional<int> callUnbound(const std::function<int(Driver&)>& call);

  private:
    Driver& inner_;
    mutable FifoMutex mutex_;
};

}  // namespace zk
