#pragma once
// Binds the tester link to the window's event loop: the device timer Poll_Device (200 ms) drives
// the supervisor, the receive timer RX (100 ms) drives the receive poll, every command goes out
// through the paced command queue, and the TX/RX lamps light for 50 ms (Timer2/Timer1).
#include <QObject>
#include <QTimer>
#include <functional>
#include <string>

#include "link/driver.h"
#include "link/locked_driver.h"
#include "link/receive_poll.h"
#include "link/supervisor.h"
#include "protocol/app_state.h"
#include "ui/shell/command_queue.h"
#include "ui/update/upload_link.h"

namespace zk::ui {

class StatusHeader;
class IndicatorStrip;

struct LinkWindowHooks {
    std::function<void()> showMainPage;                // info + TabSheet1
    std::function<void()> clearPersonalisationLines;   // Label11, Label13, Label23, Label26
    std::function<bool()> vehiclePageShown;            // Fahrzeuge: messages are dropped
    std::function<void(const std::string&)> dispatch;  // COMPUTE_RECEIVE
    std::function<bool()> updatePageShown;  // the receive timer stays off on the update page
    std::function<bool()> uploadBusy;       // the firmware worker uses the link: no reading
};

class LinkController : public QObject, public UploadLink {
    Q_OBJECT
  public:
    LinkController(zk::Driver& driver, zk::AppState& state, StatusHeader& header,
                   IndicatorStrip& strip, LinkWindowHooks hooks, QObject* parent = nullptr);

    QTimer& pollDeviceTimer() { return poll_device_; }
    QTimer& receiveTimer() { return rx_; }
    CommandQueue& commands() { return commands_; }
    zk::Framer& framer() { return poll_.framer(); }
    // The link shared with the firmware worker (one lock around every call).
    zk::LockedDriver& driver() override { return locked_; }

    // COM_SEND through the queue (paced) and the raw one (lamps included).
    void send(const std::string& text) override { commands_.send(text); }
    void pause(int ms) { commands_.pause(ms); }
    void setReceiveEnabled(bool on) override;
    void clearReceived() override { poll_.framer().clear(); }
    bool commandsIdle() override { return commands_.idle(); }
    QMetaObject::Connection whenCommandsSent(QObject* context,
                                             std::function<void()> then) override {
        return connect(&commands_, &CommandQueue::drained, context, std::move(then));
    }

    // Sign-off at close: "ON0", 100 ms, "NAC", 100 ms, then the handle is closed.
    void signOffAndClose();

    // The TX / RX lamps light for 50 ms.
    void txLampOn() override;
    void rxLampOn() override;

  private:
    void comSend(const std::string& text);

    zk::LockedDriver locked_;
    zk::Driver& driver_;
    zk::AppState& state_;
    StatusHeader& header_;
    IndicatorStrip& strip_;
    LinkWindowHooks hooks_;
    QTimer poll_device_, rx_, timer1_, timer2_;
    CommandQueue commands_;
    zk::ReceivePoll poll_;
    zk::Supervisor supervisor_;
};

}  // namespace zk::ui
