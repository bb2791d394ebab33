/*
 * Switches the phone view on and off from one checkbox. Turning it on checks the listen address,
 * starts the server and only then shows the window; a failure at either step turns the checkbox
 * back off and shows a message. Whenever the server asks for its content, the JSON is formed from
 * the sources, pipeline and readings of that moment.
 */
#include "ui/remote/remote_view.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QMessageBox>

#include "remote/listen_address.h"
#include "ui/kit/help_table.h"
#include "ui/remote/remote_texts.h"
#include "ui/remote/remote_window.h"

namespace zk::ui {

// The server's callback reads sources_, pipeline_ and readings_ through this. server_ is declared
// last, so it is built after them and destroyed before them; keep that order.
RemoteView::RemoteView(QWidget* sheet, const zk::vacuum::VacuumPipeline& pipeline,
                       const zk::modes::InstrumentReadings& readings, RemoteStateSources sources,
                       QWidget* mainWindow, WindowServices& services)
    : QObject(nullptr),
      pipeline_(pipeline),
      readings_(readings),
      sources_(std::move(sources)),
      main_window_(mainWindow),
      services_(services),
      server_([this] { return zk::remote::toJson(remoteState(sources_, pipeline_, readings_)); }) {
    toggle_ = new QCheckBox(QStringLiteral("Fernanzeige"), sheet);
    toggle_->setObjectName("CheckBoxRemote");
    if (auto* column = qobject_cast<QBoxLayout*>(sheet->layout())) column->addWidget(toggle_);
    addRemoteTexts(sheet);
    connect(toggle_, &QCheckBox::toggled, this, &RemoteView::switchTo);
    connect(&server_, &zk::remote::RemoteServer::viewersChanged, this, [this](int n) {
        if (window_) window_->showViewers(n);
    });
}

RemoteView::~RemoteView() {
    shutDown();
}

// Leaves the toggle alone and keeps the window for the next start. The destructor calls it too, so
// stop() also runs on a server that is already stopped.
void RemoteView::shutDown() {
    server_.stop();
    if (window_) window_->hide();
}

void RemoteView::switchTo(bool on) {
    if (!on) {
        shutDown();
        return;
    }
    const auto address = zk::remote::listenAddressOf(settings_.address);
    if (!address)
        return refuse(remoteText(main_window_, "msgRemoteBadAddress").arg(settings_.address));
    QString error;
    if (!server_.start(*address, static_cast<quint16>(settings_.port), &error))
        return refuse(remoteText(main_window_, "msgRemotePortBusy")
                          .arg(QString::number(settings_.port), error));
    // Made once and then reused, so switching on again does not connect the signals twice.
    if (!window_) {
        window_ = new RemoteWindow(main_window_);
        // Goes through the toggle so that checkbox and server change together.
        connect(window_, &RemoteWindow::switchOffClicked, toggle_,
                [this] { toggle_->setChecked(false); });
        connect(window_, &RemoteWindow::helpClicked, this,
                [this] { openHelpOf(services_, "RemoteHelp"); });
    }
    // The port comes from the server, since with a setting of 0 the real number is known only
    // after start().
    window_->showAddresses(zk::remote::pageAddresses(*address, server_.port(), server_.token()));
    window_->showViewers(0);
    window_->show();
    window_->raise();
}

// The toggle goes back off and the message says why. Not exec(): the window goes on running.
void RemoteView::refuse(const QString& text) {
    // Without the block, unchecking would emit toggled and run switchTo(false).
    const QSignalBlocker quiet(toggle_);
    toggle_->setChecked(false);
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("ZELKOR-II"), text,
                                QMessageBox::Ok, main_window_);
    box->setObjectName("RemoteMessage");
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

}  // namespace zk::ui
