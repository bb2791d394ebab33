/*
 * Ties the driver, the receive poll, the supervisor and the command queue to Qt timers, the lamps
 * and the window's hooks. Supervisor ticks can switch the receive timer, whose polls hand messages
 * to the dispatch hook. Outgoing text passes through commands_ to comSend(), which lights the TX
 * lamp and uses the locked driver. The constructor only sets the timers up; TForm1::FormShow()
 * starts the device timer.
 */
#include "ui/shell/link_controller.h"

#include "link/com_send.h"
#include "protocol/commands.h"
#include "ui/kit/page_frame.h"
#include "ui/kit/plain_text.h"
#include "ui/shell/indicator_strip.h"
#include "ui/shell/status_header.h"

namespace zk::ui {

namespace {
void named(QTimer& t, const char* name, int ms, bool singleShot) {
    t.setObjectName(name);
    t.setInterval(ms);
    t.setSingleShot(singleShot);
}
}  // namespace

// locked_ has to be declared ahead of driver_, poll_ and supervisor_, which are bound to it.
// driver_ is therefore the locked wrapper, not the driver passed in.
LinkController::LinkController(zk::Driver& driver, zk::AppState& state, StatusHeader& header,
                               IndicatorStrip& strip, LinkWindowHooks hooks, QObject* parent)
    : QObject(parent),
      locked_(driver),
      driver_(locked_),
      state_(state),
      header_(header),
      strip_(strip),
      hooks_(std::move(hooks)),
      commands_([this](const std::string& text) { comSend(text); }),
      poll_(locked_, zk::ReceivePollHooks{
                         .playbackActive = [this] { return state_.playbackActive; },
                         .deviceOpen =
                             [this] {
                                 // uploadBusy may be left empty, which counts as not busy. Hooks
                                 // called without such a test, like dispatch, must be set, since
                                 // calling an empty std::function throws.
                                 return state_.deviceOpen &&
                                        !(hooks_.uploadBusy && hooks_.uploadBusy());
                             },
                         .vehiclePageShown = [this] { return hooks_.vehiclePageShown(); },
                         .dispatch = [this](const std::string& m) { hooks_.dispatch(m); },
                         .rxLampOn = [this] { rxLampOn(); },
                         .setTimerEnabled = [this](bool on) { setReceiveEnabled(on); },
                     }),
      supervisor_(locked_, state,
                  zk::SupervisorHooks{
                      .setStatusText =
                          [this](const std::string& t) { header_.setStatusText(fromCp1252(t)); },
                      .setUnitLamp =
                          [this](zk::UnitLampColour c) {
                              // Any colour but Yellow puts the lamp at rest.
                              strip_.unitLamp()->setOn(c == zk::UnitLampColour::Yellow);
                          },
                      .setRxTimerEnabled = [this](bool on) { setReceiveEnabled(on); },
                      .discardReceived = [this] { poll_.framer().clear(); },
                      .send =
                          [this](std::string_view cmd) {
                              commands_.send(std::string(cmd));
                              // Keeps the next command, whoever queues it, at least 10 ms behind
                              // this one.
                              commands_.pause(10);
                          },
                      .showMainPage = [this] { hooks_.showMainPage(); },
                      .clearPersonalisationLines = [this] { hooks_.clearPersonalisationLines(); },
                      .setSoftwareVersionText =
                          [this](const std::string& t) {
                              if (t == zk::kUnknownSoftwareVersion)
                                  header_.showUnknownSoftwareVersion();
                              else
                                  header_.showSoftwareVersion(fromCp1252(t));
                          },
                  }) {
    named(poll_device_, "Poll_Device", 200, false);
    named(rx_, "RX", 100, false);
    named(timer1_, "Timer1", 50, true);
    named(timer2_, "Timer2", 50, true);
    poll_.setKeepTimerOff([this] { return hooks_.updatePageShown && hooks_.updatePageShown(); });
    connect(&poll_device_, &QTimer::timeout, this, [this] { supervisor_.tick(); });
    connect(&rx_, &QTimer::timeout, this, [this] { poll_.poll(); });
    // The RX lamp's return to rest is painted at once; lighting it is left to the event loop,
    // so a burst of messages in one poll costs one paint, not one per message.
    connect(&timer1_, &QTimer::timeout, this, [this] {
        strip_.rxLamp()->setOn(false);
        strip_.rxLamp()->repaint();
    });
    connect(&timer2_, &QTimer::timeout, this, [this] { strip_.txLamp()->setOn(false); });
}

void LinkController::setReceiveEnabled(bool on) {
    if (on) {
        // Starting a running timer would begin its 100 ms again, so repeated enabling could keep
        // putting off the next poll.
        if (!rx_.isActive()) rx_.start();
    } else {
        rx_.stop();
    }
}

void LinkController::comSend(const std::string& text) {
    txLampOn();
    zk::comSend(driver_, text);
}

void LinkController::txLampOn() {
    strip_.txLamp()->setOn(true);
    // A running timer is left alone, so the 50 ms count from the first command of a burst: with
    // sends at 0 and 30 ms the lamp goes out at about 50.
    if (!timer2_.isActive()) timer2_.start();
}

void LinkController::rxLampOn() {
    strip_.rxLamp()->setOn(true);
    if (!timer1_.isActive()) timer1_.start();
}

void LinkController::signOffAndClose() {
    commands_.send(std::string(zk::cmd::kSignOff));
    commands_.pause(100);
    commands_.send(std::string(zk::cmd::kDisconnect));
    commands_.pause(100);
    // Without the flush the second command would still be waiting behind its 100 ms pause when the
    // driver is closed. Anything queued earlier goes out first.
    commands_.flushBlocking();
    driver_.close();
}

}  // namespace zk::ui
