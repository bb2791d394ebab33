#pragma once
// The receive text buffer and the cutting of complete messages out of it.
// A message runs from a "*" up to and including the next "#*#*"; everything is a byte string
// (one char per received byte, zero bytes kept).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace zk {

struct FramerHooks {
    // Handles one complete message (COMPUTE_RECEIVE). While it runs, the message is still at the
    // front of the buffer (after any junk that preceded it).
    std::function<void(const std::string& message)> dispatch;
    // True while the vehicle page is shown: complete messages are then dropped undispatched.
    std::function<bool()> vehiclePageShown;
    // Called once per complete message, dispatched or not (lights the RX lamp).
    std::function<void()> messageCut;
};

class Framer {
  public:
    // The buffer is cut back to this many characters whenever it is found longer.
    static constexpr std::size_t kBound = 10000;

    explicit Framer(FramerHooks hooks);

    // Appends the bytes of one poll and hands every complete message to the dispatch hook,
    // in arrival order.
    void feed(std::string_view bytes);

    // The unconsumed received text (ReceiveText).
    const std::string& text() const { return text_; }
    // Playback puts one recorded block here; upload and playback stop empty it. Text put here
    // is never cut or dispatched: a dispatch under way stops cutting, and the next feed drops it.
    void replaceText(std::string text);
    void clear() { replaceText({}); }

  private:
    void cutBack();
    void dropStrayTerminators();
    void cutMessages();

    FramerHooks hooks_;
    std::string text_;
    // Counts replacements from outside, so a dispatch that replaced the buffer is noticed and
    // the stale message end is not erased from the new text.
    std::uint64_t generation_ = 0;
    bool replaced_ = false;  // text_ holds text put there from outside
};

}  // namespace zk
