/*
 * Assembles the main window and passes work between its parts. The constructor builds widgets and
 * parts in the order of their needs, then the link and the firmware part, and FormCreate() sets
 * the first state; the first show starts the device timer. Received messages then run from the
 * link through COMPUTE_RECEIVE() to the dispatcher, and commands run through sendCommand() and
 * pauseCommands() to the link's queue. The parts share state_ and parts_. Closing saves the
 * settings, stops the parts and signs off the link last.
 */
#include "ui/shell/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "link/driver.h"
#include "link/firmware_block.h"
#include "modes/signal_trace.h"
#include "protocol/dispatcher.h"
#include "protocol/main_menu_return.h"
#include "ui/diagnosis/fault_memory_view.h"
#include "ui/instruments/instruments.h"
#include "ui/kit/message_texts.h"
#include "ui/scope/scope_mode.h"
#include "ui/setup/info_page.h"
#include "ui/setup/setup_mode.h"
#include "ui/shell/indicator_strip.h"
#include "ui/shell/link_controller.h"
#include "ui/shell/main_menu_sheet.h"
#include "ui/shell/mode_pages.h"
#include "ui/shell/navigation.h"
#include "ui/shell/slice_wiring.h"
#include "ui/shell/status_header.h"
#include "ui/shell/window_dispatch.h"
#include "ui/shell/window_parts.h"
#include "ui/update/firmware_update.h"
#include "ui/update/update_page.h"
#include "ui/update/update_sheet.h"
#include "ui/vacuum/curves_sheet.h"
#include "ui/vacuum/recording_controls.h"
#include "ui/vacuum/vacuum_pages.h"
#include "ui/vehicles/vehicle_parts.h"
#include "ui/widgets/lamp.h"
#include "vacuum/vacuum_pipeline.h"

namespace zk::ui {

// With CustomizeWindowHint only the hints listed apply, so no close button is asked for; the
// menu's Beende calls close() instead.
TForm1::TForm1(zk::Driver& driver, WindowFolders folders, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint),
      folders_(std::move(folders)),
      help_(folders_.application) {
    setObjectName("Form1");
    addMessageTexts(this);
    setWindowTitle("ZELKOR-II  Diagnose- und Synchrontester  ");
    setMinimumSize(800, 550);
    setMaximumSize(1280, 1024);
    resize(800, 550);
    // The difference of the two centres is the top left corner: on a free area of 1920 x 1080 at
    // the origin, (959, 539) less (399, 274) gives (560, 265).
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // Comes first because buildLayout() stores most of what it makes in parts_.
    parts_ = std::make_unique<WindowParts>(*this);
    buildLayout();
    // Follows buildLayout() because it takes references to the header and the strip made there.
    link_ = std::make_unique<LinkController>(
        driver, state_, *header_, *strip_,
        LinkWindowHooks{
            .showMainPage = [this] { showPage(zk::Page::info, zk::Sheet::TabSheet1); },
            .clearPersonalisationLines = [this] { clearPersonalisationLines(); },
            .vehiclePageShown = [this] { return currentPage() == zk::Page::Fahrzeuge; },
            .dispatch = [this](const std::string& m) { COMPUTE_RECEIVE(m); },
            .updatePageShown = [this] { return currentPage() == zk::Page::update; },
            .uploadBusy = [this] { return parts_->firmware && parts_->firmware->busy(); },
        },
        this);
    // Needs link_ and the update page, so it comes this late. The uploadBusy hook above tests for
    // null because the link exists before this part does.
    parts_->firmware = std::make_unique<FirmwareUpdate>(
        *parts_->mode_pages->update(), *parts_->mode_pages->updateSheet(), *link_, *this,
        findChild<QPushButton*>("JvXPButton48"));
    setFirmwareSettings(QString(), zk::firmware::kDefaultFileKey);
    FormCreate();
}

// Defined here, where the types of the parts are complete, as the deletion of what a unique_ptr
// holds requires.
TForm1::~TForm1() = default;

QString TForm1::titleText() {
    return QStringLiteral("ZELKOR-II  Synchron- und Diagnosetester  V-%1.%2")
        .arg(ZK_VERSION_MAJOR)
        .arg(ZK_VERSION_MINOR);
}

// Creates the widgets, then the parts, each after those it is built from. link_ is still null
// throughout, so lambdas made here may mention it but must not run until the constructor has set
// it.
void TForm1::buildLayout() {
    header_ = new StatusHeader(this);
    strip_ = new IndicatorStrip(this);
    pane_ = new QStackedWidget(this);
    pane_->setObjectName("JvNavigationPane1");
    side_ = new QStackedWidget(this);
    side_->setObjectName("JvPageControl1");
    side_->setStyleSheet("#JvPageControl1 { background: #dfe6f2; }");

    auto* right = new QWidget(this);
    right->setObjectName("RightColumn");
    // The side column keeps this width and the pages get the rest: 624 px at the smallest window
    // width of 800.
    right->setFixedWidth(176);
    auto* rightCol = new QVBoxLayout(right);
    rightCol->setContentsMargins(0, 0, 0, 0);
    rightCol->setSpacing(0);
    rightCol->addWidget(strip_);
    rightCol->addWidget(side_, 1);

    auto* left = new QVBoxLayout;
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    left->addWidget(pane_, 1);
    left->addWidget(header_);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addLayout(left, 1);
    row->addWidget(right);

    nav_ = std::make_unique<Navigation>(pane_, side_, pageEntryHooks());

    parts_->mode_pages = std::make_unique<ModePages>(*this);
    parts_->vacuum_pages = std::make_unique<vacuum::VacuumPages>(*this, pane_, side_);
    parts_->pipeline = std::make_unique<zk::vacuum::VacuumPipeline>(
        parts_->channels, parts_->vacuum_pages->display(), state_);
    // The pipeline is built on the display that vacuum_pages owns, so the pages can be given the
    // pipeline only afterwards.
    parts_->vacuum_pages->setPipeline(*parts_->pipeline);
    parts_->tone = makeSyncTone(*parts_->pipeline, parts_->vacuum_pages->widgets());
    connect(nav_.get(), &Navigation::pageChanged, parts_->tone.get(), &tone::SyncTone::pageShown);
    for (const auto& info : zk::kPages) {
        // The vacuum pages are asked first, then the mode pages. An empty frame stands in when
        // neither has the page, so each entry of kPages gets registered.
        PageFrame* page = parts_->vacuum_pages->page(info.page);
        if (!page) page = parts_->mode_pages->createPage(info.page, pane_);
        if (!page) page = new PageFrame(info.page, pane_);
        nav_->addPage(info.page, page);
    }
    main_menu_ = new MainMenuSheet(side_);
    nav_->addSheet(zk::Sheet::TabSheet1, main_menu_);
    // TabSheet1 is registered above. The loop casts plain numbers back to sheets, so the enum must
    // have no gaps from TabSheet3 to TabSheet13.
    for (int s = static_cast<int>(zk::Sheet::TabSheet3);
         s <= static_cast<int>(zk::Sheet::TabSheet13); ++s) {
        const auto sheet = static_cast<zk::Sheet>(s);
        SideSheet* w = parts_->vacuum_pages->sheet(sheet);
        if (!w) w = parts_->mode_pages->createSheet(sheet, side_);
        if (!w) w = new SideSheet(sheet, side_);
        nav_->addSheet(sheet, w);
    }
    connect(main_menu_, &MainMenuSheet::chosen, this, &TForm1::menuChosen);
    buildVehiclePage();
    buildMedia();
    // The vehicle page's "Hauptmenu" only goes back: no command, no retry.
    if (auto* back = side_->findChild<QPushButton*>("JvXPButton84"))
        connect(back, &QPushButton::clicked, this,
                [this] { showPage(zk::Page::info, zk::Sheet::TabSheet1); });
    // The selector counts from 0 and Translate() from 1: picking item 1, English, calls
    // Translate(2).
    connect(strip_, &IndicatorStrip::languageChosen, this,
            [this](int item) { Translate(item + 1); });
    if (InfoPage* info = parts_->mode_pages->info())
        connect(info, &InfoPage::makerLinkClicked, this, [this] {
            // The address is read at the click, so it can be set after the window is built; while
            // it is empty, a click does nothing.
            if (!maker_address_.isEmpty()) QDesktopServices::openUrl(QUrl(maker_address_));
        });

    // The received text is fetched through a lambda because link_ does not exist yet.
    parts_->dispatch_target = std::make_unique<WindowDispatch>(
        *this, *strip_, *header_, *parts_->pipeline, parts_->channels,
        [this]() -> std::string_view { return link_->framer().text(); });
    parts_->faults = std::make_unique<FaultMemoryPart>(*this, diagnosisPagesOf(*parts_->mode_pages),
                                                       parts_->signal_trace, this);
    parts_->dispatch_target->setFaultMemory(parts_->faults->controller());
    // Connected before the first showPage() in FormCreate(), so the fault part hears of that page
    // change too.
    connect(nav_.get(), &Navigation::pageChanged, this, [this](zk::Page p) {
        if (parts_ && parts_->faults) parts_->faults->controller().pageEntered(p);
    });
    parts_->dispatcher = std::make_unique<zk::Dispatcher>(*parts_->dispatch_target);
    ModePages& modes = *parts_->mode_pages;
    parts_->scope_mode = std::make_unique<ScopeMode>(*this, *modes.oszi(), *modes.scopeSheet());
    parts_->setup_mode = std::make_unique<SetupMode>(*this, *modes.setup(), *modes.info());
    parts_->dispatch_target->setScopeAndSetup(parts_->scope_mode.get(), parts_->setup_mode.get());
    parts_->instruments = std::make_unique<Instruments>(instrumentPagesOf(*parts_->mode_pages),
                                                        *this, parts_->signal_trace, this);
    parts_->dispatch_target->setInstruments(parts_->instruments.get());
    addRecordingControls();
    // The guide is made further down, hence the null test in its source. Playback counts as live
    // here, unlike in the hook of the same name in buildHistory().
    parts_->remote = std::make_unique<RemoteView>(
        main_menu_, *parts_->pipeline, parts_->instruments->readings(),
        RemoteStateSources{
            .page = [this] { return currentPage(); },
            .live = [this] { return state_.deviceOpen.load() || state_.playbackActive; },
            .english = [this] { return languageIndex() == 1; },
            .guide = [this]() -> std::optional<zk::remote::RemoteGuide> {
                return parts_->guide ? parts_->guide->remoteGuide() : std::nullopt;
            },
        },
        this, *this);
    // Must run before buildGuide(), which sets the layout source on the history's keeper.
    buildHistory();
    buildGuide();
    parts_->menu_return = std::make_unique<zk::MainMenuReturn>(*parts_->dispatch_target, *parts_);
    // Each timeout takes the return begun by returnToMainMenu() one tick further.
    connect(&parts_->timer9, &QTimer::timeout, this, [this] { parts_->menu_return->tick(); });
}

void TForm1::FormCreate() {
    header_->vehicleLine1()->clear();
    header_->vehicleLine2()->clear();
    // No text cursor in the read-only memos; the fault-code lists stay selectable (page_kit.h).
    for (auto* memo : findChildren<QPlainTextEdit*>()) {
        // Editable memos carry this flag as well, so they are skipped too.
        if (memo->textInteractionFlags() & Qt::TextSelectableByKeyboard) continue;
        memo->setReadOnly(true);
        memo->setTextInteractionFlags(Qt::NoTextInteraction);
    }
    showPage(zk::Page::info, zk::Sheet::TabSheet1);
    clearPersonalisationLines();
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Qt sends a show event each time the window is shown again, but the start-up work must run
    // only once.
    if (!shown_once_) {
        shown_once_ = true;
        FormShow();
    }
}

// Sets the display's starting state before the device timer runs, because its ticks let the
// supervisor send commands, change the page and switch receiving on.
void TForm1::FormShow() {
    parts_->scope_mode->applyColour();  // ColSel2Change
    state_.displayPaused = false;
    state_.syncLogHold = false;
    for (const char* n : {"JvLED1", "JvLED2"})
        if (auto* l = findChild<Lamp*>(n)) l->setOn(false);
    parts_->instruments->voltmeter().resetTextCounter();
    link_->pollDeviceTimer().start();
    setWindowTitle(titleText());
    nav_->showSheet(zk::Sheet::TabSheet1);
    // Applies the item the selector has now. setLanguageIndex() only moves the selector, so a
    // language set before the first show takes effect here.
    Translate(languageIndex() + 1);
}

void TForm1::closeEvent(QCloseEvent* event) {
    // A second close event is only accepted; saving and shutting down are not repeated.
    if (!closing_) {
        closing_ = true;
        // Saved while the parts are still running, before FormClose() stops them.
        if (save_settings_) save_settings_();
        FormClose();
    }
    event->accept();
}

// Stops the parts that may still use the link or the pipeline, then the timers, and closes the
// link last, because signing off still sends commands over it.
void TForm1::FormClose() {
    parts_->guide->stop();
    parts_->tone->stop();
    parts_->playback.stop();
    if (parts_->recording) parts_->recording->formClose();
    state_.uploadRunning = false;
    parts_->firmware->shutDown();
    parts_->remote->shutDown();
    // Events still waiting are handled here, while the link is open. The timers are not stopped
    // yet, so they can fire during this call.
    QCoreApplication::processEvents();
    link_->pollDeviceTimer().stop();
    link_->receiveTimer().stop();
    parts_->timer9.stop();
    // Blocks the window for the two pauses of 100 ms and for whatever the queue still holds.
    link_->signOffAndClose();
}

tone::SyncTone& TForm1::syncTone() {
    return *parts_->tone;
}

// Null until addRecordingControls() has run, so callers have to test the result.
vacuum::RecordingControls* TForm1::recording() const {
    return parts_ ? parts_->recording : nullptr;
}

// Runs before link_ exists, so the hooks look it up only when called. They let the controls halt
// receiving and supervision and replace the framer's text.
void TForm1::addRecordingControls() {
    parts_->recording = new vacuum::RecordingControls(
        *this, *parts_->vacuum_pages->widgets().curvesSheet, parts_->playback, parts_->channels,
        *parts_->pipeline,
        vacuum::RecordingHooks{
            .vehicleFolder = [this] { return folders_.currentVehicle; },
            .setReceiveEnabled = [this](bool on) { link_->setReceiveEnabled(on); },
            .setSupervisionEnabled =
                [this](bool on) {
                    // Starting the timer begins a full interval, so the first supervisor tick
                    // comes 200 ms later.
                    if (on)
                        link_->pollDeviceTimer().start();
                    else
                        link_->pollDeviceTimer().stop();
                },
            .replaceReceiveText =
                [this](std::string t) { link_->framer().replaceText(std::move(t)); },
            .receiveText = [this]() -> std::string_view { return link_->framer().text(); },
        },
        this);
}

// Can be called only once the firmware part exists. The folder is the window's own, not the
// caller's choice.
void TForm1::setFirmwareSettings(const QString& downloadAddress, std::uint8_t fileKey) {
    parts_->firmware->setSettings({folders_.application, downloadAddress, fileKey});
}

void TForm1::setRemoteViewSettings(const QString& address, int port) {
    parts_->remote->setSettings({address, port});
}

FirmwareUpdate& TForm1::firmwareUpdate() {
    return *parts_->firmware;
}

void TForm1::enterVacuumDisplay() {
    parts_->vacuum_pages->enterVacuumDisplay();
}

void TForm1::COMPUTE_RECEIVE(const std::string& message) {
    // A fault in one message's handling must not stop the receive poll: the message is dropped
    // and the next one is handled as usual.
    try {
        parts_->dispatcher->computeReceive(message);
    } catch (const std::exception& e) {
        // Only exceptions derived from std::exception end here; another type would pass on to the
        // poll.
        qWarning("message not handled: %s", e.what());
    }
}

void TForm1::sendCommand(const std::string& text) {
    link_->send(text);
}
void TForm1::pauseCommands(int ms) {
    // Returns at once and holds back only what is queued after it.
    link_->pause(ms);
}
void TForm1::showPage(zk::Page page, zk::Sheet sheet) {
    nav_->showPage(page, sheet);
}
zk::Page TForm1::currentPage() const {
    return nav_->currentPage();
}
void TForm1::returnToMainMenu() {
    // Only begins the return; the page may still be the old one when this call ends.
    parts_->menu_return->start();
}

void TForm1::openHelp(const QString& name, bool withSuffix) {
    openFile(help_.find(name, withSuffix));
}
bool TForm1::helpAvailable(const QString& name, bool withSuffix) const {
    return help_.available(name, withSuffix);
}

QString TForm1::vehicleTitle() const {
    // Read from the header's labels, so with both lines empty, as after FormCreate(), the title is
    // just the dash and its spaces.
    return header_->vehicleLine1()->text() + " - " + header_->vehicleLine2()->text();
}

Instruments* TForm1::instruments() const {
    return parts_ ? parts_->instruments.get() : nullptr;
}

void TForm1::setButtonEnabled(const char* name, bool on) {
    // A name that matches no button is ignored.
    if (auto* b = findChild<QPushButton*>(name)) b->setEnabled(on);
}

void TForm1::clearPersonalisationLines() {
    // The history's personalisation hook reads the same four labels, so it gets empty lines after
    // this.
    for (const char* n : {"Label11", "Label13", "Label23", "Label26"})
        if (auto* l = findChild<QLabel*>(n)) l->clear();
}

void TForm1::setLanguageIndex(int item) {
    strip_->setLanguageSilently(item);
}
int TForm1::languageIndex() const {
    return strip_->languageSelector()->currentIndex();
}

// The spin boxes are where the widths are kept. QSpinBox limits a value to its range, so the
// getters below can return another number than was set here.
void TForm1::setLineWidths(int curves, int log) {
    if (auto* s = findChild<QSpinBox*>("SpinEdit1")) s->setValue(curves);
    if (auto* s = findChild<QSpinBox*>("SpinEdit2")) s->setValue(log);
}
int TForm1::curveLineWidth() const {
    auto* s = findChild<QSpinBox*>("SpinEdit1");
    // Without the box a width of 1 is used, so drawing still gets a usable value.
    return s ? s->value() : 1;
}
int TForm1::logLineWidth() const {
    auto* s = findChild<QSpinBox*>("SpinEdit2");
    return s ? s->value() : 1;
}

}  // namespace zk::ui
