// The window's side of the dispatcher for the oscilloscope and the tester setup: it forwards.
#include "ui/scope/scope_mode.h"
#include "ui/setup/setup_mode.h"
#include "ui/shell/window_dispatch.h"

namespace zk::ui {

void WindowDispatch::onPerso(const Message& m) {
    if (setup_) setup_->controller().onPerso(m);
}
void WindowDispatch::onM09(const Message& m) {
    if (setup_) setup_->controller().onSettings(m);
}
void WindowDispatch::onM09Style(const Message& m) {
    if (setup_) setup_->controller().onStyleReport(m);
}
void WindowDispatch::onSetOszi(const Message& m) {
    if (scope_) scope_->controller().onSettings(m);
}
void WindowDispatch::onStb(const Message& m) {
    if (scope_) scope_->controller().onStb(m);
}
void WindowDispatch::onM08(const Message& m) {
    if (scope_) scope_->controller().onSweep(m);
}

}  // namespace zk::ui
