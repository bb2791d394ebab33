// The dispatcher's instrument messages, forwarded from the window to the instrument modes.
#include "ui/instruments/instruments.h"
#include "ui/shell/window_dispatch.h"

namespace zk::ui {

// The instrument modes are set later through setInstruments(); until then this message and the
// others below are dropped.
void WindowDispatch::onM07(const Message& m) {
    if (instruments_) instruments_->voltmeter().onM07(m);
}
void WindowDispatch::onM12(const Message& m) {
    if (instruments_) instruments_->thermometer().onM12(m);
}
void WindowDispatch::onM10(const Message& m) {
    if (instruments_) instruments_->dwell().onM10(m);
}
// The throttle mode learns only that the message came, as its content is not passed on; onM600()
// hands over the whole message.
void WindowDispatch::onM06(const Message&) {
    if (instruments_) instruments_->throttle().onM06();
}
void WindowDispatch::onM600(const Message& m) {
    if (instruments_) instruments_->throttle().onM600(m);
}
void WindowDispatch::onM13(const Message& m) {
    if (instruments_) instruments_->brake().onM13(m);
}

}  // namespace zk::ui
