/*
 * Passes the dispatcher's calls on to the parts that carry them out: the window for pages and
 * commands, the fault memory for its sequences, the header and strip for texts and language, and
 * the pipeline for the vacuum displays. It keeps next to no state of its own, only references and
 * the pointers set later. Fault messages that arrive before setFaultMemory() do not reach a
 * sequence, since each handler tests the pointer first.
 */
#include "ui/shell/window_dispatch.h"

#include "modes/fault_memory.h"
#include "protocol/number.h"
#include "ui/kit/page_frame.h"
#include "ui/kit/plain_text.h"
#include "ui/shell/indicator_strip.h"
#include "ui/shell/main_window.h"
#include "ui/shell/status_header.h"
#include "vacuum/vacuum_pipeline.h"

namespace zk::ui {

// Keeps references, so the window, strip, header, pipeline and channel state must outlive this
// object. The received text comes as a function because it has to be read afresh at each use.
WindowDispatch::WindowDispatch(TForm1& window, IndicatorStrip& strip, StatusHeader& header,
                               zk::vacuum::VacuumPipeline& pipeline,
                               zk::vacuum::ChannelState& channels,
                               std::function<std::string_view()> receiveText)
    : window_(window),
      strip_(strip),
      header_(header),
      pipeline_(pipeline),
      channels_(channels),
      receive_text_(std::move(receiveText)) {}

void WindowDispatch::showPage(Page page, Sheet sheet) {
    window_.showPage(page, sheet);
}
Page WindowDispatch::currentPage() const {
    return window_.currentPage();
}
void WindowDispatch::send(std::string_view text) {
    // Copies the view into a string of its own, so the command passed on does not point into the
    // caller's buffer.
    window_.sendCommand(std::string(text));
}
void WindowDispatch::pause(int ms) {
    window_.pauseCommands(ms);
}
AppState& WindowDispatch::state() {
    return window_.state();
}

// The fault-memory sequences (Motronic and ABS read and clear) live in their controller.
void WindowDispatch::onM02(const Message& m) {
    if (faults_) faults_->onM02(m);
}
void WindowDispatch::onM03(const Message& m) {
    if (faults_) faults_->onM03(m);
}
void WindowDispatch::onM04(const Message& m) {
    if (faults_) faults_->onM04(m);
}
void WindowDispatch::onM05(const Message& m) {
    if (faults_) faults_->onM05(m);
}
void WindowDispatch::onCheckIgnition(const Message& m) {
    if (faults_) faults_->onCheckIgnition(m);
}
void WindowDispatch::onMotronicRead(const Message& m) {
    if (faults_) faults_->onMotronicRead(m);
}
void WindowDispatch::onMotronicClear(const Message& m) {
    if (faults_) faults_->onMotronicClear(m);
}
void WindowDispatch::onAbsClear(const Message& m) {
    if (faults_) faults_->onAbsClear(m);
}
// The listener is tested separately from the fault memory, so it is told of the message even while
// no fault memory is set. The same holds for onM30, onM400 and onM500.
void WindowDispatch::onM20(const Message& m) {
    if (faults_) faults_->onM20(m);
    if (fault_listener_) fault_listener_(m);
}
void WindowDispatch::onM30(const Message& m) {
    if (faults_) faults_->onM30(m);
    if (fault_listener_) fault_listener_(m);
}
void WindowDispatch::onM400(const Message& m) {
    if (faults_) faults_->onM400(m);
    if (fault_listener_) fault_listener_(m);
}
void WindowDispatch::onM500(const Message& m) {
    if (faults_) faults_->onM500(m);
    if (fault_listener_) fault_listener_(m);
}

void WindowDispatch::translate(int language) {
    window_.Translate(language);
}

// The silent way goes through the strip's own method; the other sets the selector directly, so its
// usual change signal goes out when item differs from the current index.
void WindowDispatch::setLanguageSelector(int item, bool silently) {
    if (silently)
        strip_.setLanguageSilently(item);
    else
        strip_.languageSelector()->setCurrentIndex(item);
}

void WindowDispatch::setSoftwareVersion(const std::string& caption) {
    // The caption holds single bytes in code page 1252, which must be converted for umlauts to
    // show: byte 0xFC becomes "ü".
    header_.showSoftwareVersion(fromCp1252(caption));
}

void WindowDispatch::clearSyncLog() {
    pipeline_.clearSyncLog();
}

// Changes the shared channel state only; the display follows through setFixedChannelDisplay(),
// which in turn leaves this state alone.
void WindowDispatch::setFixedChannel(int channel) {
    channels_.fixedChannel = channel;
}

void WindowDispatch::setFixedChannelDisplay(int channel) {
    pipeline_.setFixedChannelDisplay(channel);
}

// Channels count from 1 here and from 0 in the pipeline, so k must be at least 1. With k = 3 and
// value 40, the pipeline gets index 2 and 40 when on, index 2 and 0 when off.
void WindowDispatch::setChannelActivity(int k, int value, bool on) {
    pipeline_.setChannelActivity(k - 1, on ? value : 0);
}

void WindowDispatch::setChannelMaximum(const std::array<int, 4>& maxima) {
    pipeline_.setChannelMaximum({maxima[0], maxima[1], maxima[2], maxima[3]});
}

void WindowDispatch::resetSpeedDisplays() {
    pipeline_.resetSpeedDisplays();
}
void WindowDispatch::showDifferential() {
    pipeline_.showDifferential();
}
void WindowDispatch::drawGraph() {
    // The text is fetched at the moment of the call. It is only a view, so the buffer behind it
    // must stay unchanged until drawGraph() returns; deriveSpeed() relies on the same.
    pipeline_.drawGraph(receive_text_());
}
void WindowDispatch::deriveSpeed() {
    pipeline_.deriveSpeed(receive_text_());
}
void WindowDispatch::allOff() {
    pipeline_.showAllOff();
}

}  // namespace zk::ui
