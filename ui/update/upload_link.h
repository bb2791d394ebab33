#pragma once
// What the firmware update needs of the tester's link: the receive poll switched off while the
// worker owns the link, the driver shared with the worker, commands through the paced queue and
// the TX/RX lamps. The window's link controller offers it.
#include <QMetaObject>
#include <QObject>
#include <functional>
#include <string>

#include "link/locked_driver.h"

namespace zk::ui {

class UploadLink {
  public:
    virtual ~UploadLink() = default;

    virtual void setReceiveEnabled(bool on) = 0;
    // Drops what the receive poll holds of a message not yet complete.
    virtual void clearReceived() = 0;
    // COM_SEND through the paced queue.
    virtual void send(const std::string& text) = 0;
    virtual bool commandsIdle() = 0;
    // Calls `then` (in `context`) when the queue has sent every command; the connection lets the
    // caller drop the wait.
    virtual QMetaObject::Connection whenCommandsSent(QObject* context,
                                                     std::function<void()> then) = 0;
    // The link shared with the firmware worker (one lock around every call).
    virtual zk::LockedDriver& driver() = 0;
    virtual void txLampOn() = 0;
    virtual void rxLampOn() = 0;
};

}  // namespace zk::ui
