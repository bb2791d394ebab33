#pragma once
// An open FTDI device: a reader thread drains the chip into a bounded buffer, so the queue status
// is the number of bytes already received and a read never waits.
//
// libftdi1 is not thread-safe per device context. Every call on the port, the reader's
// readData included, runs while holding one mutex; a control call or write announces itself
// first, and the reader steps aside before its next read, so a bit-mode change or a block write
// waits at most for the read already under way. Every public call is safe from any thread.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "link/ftdi_port.h"

namespace zk {

class FtdiLink {
  public:
    // The receive buffer keeps at most this many bytes; bytes arriving while it is full are
    // dropped (the newest go, what is already buffered stays in order).
    static constexpr std::size_t kReceiveCap = 1 << 20;

    // Starts the reader at once.
    explicit FtdiLink(std::unique_ptr<FtdiPort> port);
    // Stops the reader, then releases the port.
    ~FtdiLink();
    FtdiLink(const FtdiLink&) = delete;
    FtdiLink& operator=(const FtdiLink&) = delete;

    bool gone() const { return gone_; }
    std::size_t waiting();
    std::size_t take(std::uint8_t* buffer, std::size_t count);
    // Bytes written, or a negative libftdi result (the device is then marked gone).
    int write(const std::uint8_t* buffer, int count);

    // Runs one call on the port with the reader kept out.
    template <class Call>
    int control(Call&& call) {
        Announce announce(waiting_);
        std::lock_guard lock(usb_);
        return call(*port_);
    }

  private:
    class Announce {
      public:
        explicit Announce(std::atomic<int>& count) : count_(count) { ++count_; }
        ~Announce() { --count_; }
        Announce(const Announce&) = delete;
        Announce& operator=(const Announce&) = delete;

      private:
        std::atomic<int>& count_;
    };

    void readLoop();
    int readOnce(std::uint8_t* chunk, int size);

    std::unique_ptr<FtdiPort> port_;
    std::mutex usb_;               // held around every call on port_
    std::atomic<int> waiting_{0};  // control calls waiting for usb_
    std::atomic<bool> running_{true};
    std::atomic<bool> gone_{false};
    std::mutex receivedMutex_;
    std::vector<std::uint8_t> received_;
    std::thread reader_;
};

}  // namespace zk
