#include "link/receive_poll.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace zk {
namespace {

bool ask(const std::function<bool()>& predicate) {
    return predicate && predicate();
}

class BusyGuard {
  public:
    explicit BusyGuard(bool& flag) : flag_(flag) { flag_ = true; }
    ~BusyGuard() { flag_ = false; }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

  private:
    bool& flag_;
};

}  // namespace

ReceivePoll::ReceivePoll(Driver& driver, ReceivePollHooks hooks)
    : driver_(driver),
      hooks_(std::move(hooks)),
      framer_(FramerHooks{hooks_.dispatch, hooks_.vehiclePageShown, hooks_.rxLampOn}),
      buffer_(kDriverBufferSize) {}

void ReceivePoll::poll() {
    if (busy_) return;
    if (ask(hooks_.playbackActive)) {
        setTimer(false);
        return;
    }
    BusyGuard guard(busy_);
    setTimer(false);
    if (ask(hooks_.deviceOpen)) readWaiting();
    setTimer(!ask(keepTimerOff_));
}

// A failed queue query reads nothing this time; the supervision notices the lost tester.
// At most one buffer full is read per tick, the rest waits for the next.
void ReceivePoll::readWaiting() {
    std::uint32_t waiting = 0;
    if (driver_.queueStatus(waiting) != kOk || waiting == 0) return;
    const std::uint32_t want = std::min(waiting, kDriverBufferSize);
    std::uint32_t got = 0;
    if (driver_.read(buffer_.data(), want, got) != kOk) return;
    got = std::min(got, want);
    if (got == 0) return;
    framer_.feed(std::string_view(reinterpret_cast<const char*>(buffer_.data()), got));
}

void ReceivePoll::setTimer(bool enabled) {
    if (hooks_.setTimerEnabled) hooks_.setTimerEnabled(enabled);
}

}  // namespace zk
