/*
 * Passes requests from message handling on to the window, language strip, header, vacuum pipeline
 * and channel state. Most methods forward a single call; the onM handlers and onCheckIgnition
 * first look at message fields to choose a page. Nothing is cached here, so each call acts on the
 * objects handed to the constructor, which must outlive this one.
 */
#include "ui/window_dispatch.h"

#include "protocol/number.h"
#include "ui/indicator_strip.h"
#include "ui/main_window.h"
#include "ui/page_frame.h"
#include "ui/plain_text.h"
#include "ui/status_header.h"
#include "vacuum/vacuum_pipeline.h"

namespace zk::ui {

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
    window_.sendCommand(std::string(text));
}
void WindowDispatch::pause(int ms) {
    window_.pauseCommands(ms);
}
AppState& WindowDispatch::state() {
    return window_.state();
}

// Page switches of the fault-memory sequences; the lists and traces fill these pages later.
void WindowDispatch::onM400(const Message& m) {
    // The field is compared as text, so "00" does not match; other values leave the page alone.
    if (m.field(1) == "0") showPage(Page::abslesen2, Sheet::Keep);
}

void WindowDispatch::onM500(const Message& m) {
    if (m.field(1) == "0" || m.field(1) == "1") showPage(Page::absclear1, Sheet::Keep);
}

void WindowDispatch::onM30(const Message& m) {
    // The sheet changes on the current page whatever the field holds. This comes before the
    // possible page switch, because currentPage would otherwise name the new page.
    showPage(currentPage(), Sheet::TabSheet6);
    const auto n = zk::toNumber(m.field(1));
    // Compared as a number, unlike the other handlers, and an unreadable field switches no page.
    if (n.valid && n.value == 0) showPage(Page::Motronic_reset_2, Sheet::Keep);
}

void WindowDispatch::onM20(const Message&) {
    showPage(Page::motroniclesen2, Sheet::Keep);
}

void WindowDispatch::onCheckIgnition(const Message& m) {
    // The three tests exclude each other, so at most one page switch happens; other values do
    // nothing.
    const std::string_view f1 = m.field(1);
    if (f1 == "1") showPage(Page::motroniclesen, Sheet::Keep);
    if (f1 == "2") showPage(Page::Motronic_reset_1, Sheet::Keep);
    if (f1 == "3") showPage(Page::absclear, Sheet::Keep);
}

void WindowDispatch::translate(int language) {
    window_.Translate(language);
}

void WindowDispatch::setLanguageSelector(int item, bool silently) {
    // The silent path leaves the change to the strip, while the other sets the index on the
    // selector itself.
    if (silently)
        strip_.setLanguageSilently(item);
    else
        strip_.languageSelector()->setCurrentIndex(item);
}

void WindowDispatch::setSoftwareVersion(const std::string& caption) {
    setPlainText(header_.versionLabel(), caption);
}

void WindowDispatch::clearSyncLog() {
    pipeline_.clearSyncLog();
}

void WindowDispatch::setFixedChannel(int channel) {
    // Changes only the channel state; the display is told separately through
    // setFixedChannelDisplay.
    channels_.fixedChannel = channel;
}

void WindowDispatch::setFixedChannelDisplay(int channel) {
    pipeline_.setFixedChannelDisplay(channel);
}

void WindowDispatch::setChannelActivity(int k, int value, bool on) {
    // Callers count channels from 1 and the pipeline from 0, so k = 1 reaches index 0. Switching
    // off sends 0 whatever value holds.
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
    // The receive text is fetched at the moment of drawing, so the graph uses what the callback
    // returns then.
    pipeline_.drawGraph(receive_text_());
}
void WindowDispatch::allOff() {
    pipeline_.showAllOff();
}

}  // namespace zk::ui
