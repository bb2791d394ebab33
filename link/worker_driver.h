#pragma once
// The link as the firmware worker uses it from its own thread. Every call asks the shared link,
// under its lock, which backend is open now: one that may be called from any thread is called
// directly, under that same lock. A thread-bound one (the serial port, also one the supervision
// opens in the middle of an upload) is never called from the worker: the call is queued to the
// owner's thread and the worker waits for its result; while it waits it also watches `abort`, so
// a window that is closing or starting another upload never waits for a call its own thread would
// have to run.
#include <QObject>
#include <atomic>
#include <functional>

#include "link/driver.h"
#include "link/locked_driver.h"

namespace zk {

class WorkerDriver : public Driver {
  public:
    // `shared` outlives this object and the owner's queued calls.
    WorkerDriver(LockedDriver& shared, QObject* owner, const std::atomic<bool>& abort)
        : shared_(shared), owner_(owner), abort_(abort) {}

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
    bool threadBound() const override { return false; }

  private:
    // Runs `call` here when the open backend allows it, else on the owner's thread; kIoError
    // when aborted.
    int run(std::function<int(Driver&)> call);
    // Runs `call` on the owner's thread and waits for it.
    int runOnOwner(std::function<int(Driver&)> call);

    LockedDriver& shared_;
    QObject* owner_;
    const std::atomic<bool>& abort_;
};

}  // namespace zk
