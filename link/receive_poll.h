#pragma once
// The body of the 100 ms receive timer (RXTimer): drains the driver's receive queue into the
// framer, which dispatches every complete message.
#include <cstdint>
#include <functional>
#include <vector>

#include "link/driver.h"
#include "link/framer.h"

namespace zk {

struct ReceivePollHooks {
    std::function<bool()> playbackActive;
    std::function<bool()> deviceOpen;
    std::function<bool()> vehiclePageShown;
    std::function<void(const std::string& message)> dispatch;  // COMPUTE_RECEIVE
    std::function<void()> rxLampOn;
    std::function<void(bool enabled)> setTimerEnabled;  // the RX timer
};

class ReceivePoll {
  public:
    ReceivePoll(Driver& driver, ReceivePollHooks hooks);

    // One tick. A call made while a tick is still dispatching (the dispatcher may re-enable the
    // timer and let events run) returns at once and touches neither timer nor buffer.
    void poll();

    // True while the update page is shown: the end of a tick then leaves the timer off.
    void setKeepTimerOff(std::function<bool()> keepOff) { keepTimerOff_ = std::move(keepOff); }

    Framer& framer() { return framer_; }
    const Framer& framer() const { return framer_; }

  private:
    void readWaiting();
    void setTimer(bool enabled);

    Driver& driver_;
    ReceivePollHooks hooks_;
    std::function<bool()> keepTimerOff_;
    Framer framer_;
    std::vector<std::uint8_t> buffer_;
    bool busy_ = false;
};

}  // namespace zk
