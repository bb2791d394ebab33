// zelkor2: the PC program of the ZELKOR-II workshop tester.
#include <sys/socket.h>
#include <unistd.h>
#include <QApplication>
#include <QMessageBox>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>

#include "app/command_line.h"
#include "app/data_folders.h"
#include "app/driver_choice.h"
#include "app/placement.h"
#include "app/read_only_folder.h"
#include "app/screw_input.h"
#include "app/screw_panel.h"
#include "app/settings_store.h"
#include "app/start_messages.h"
#include "app/window_placement.h"
#include "link/device_check.h"
#include "link/usb_inventory.h"
#include "media/form3.h"
#include "media/qt_camera.h"
#include "recording/csv_export.h"
#include "sim/sim_driver.h"
#include "ui/shell/main_window.h"
#include "ui/tone/sync_tone.h"
#include "ui/vehicles/vehicle_dialog.h"

namespace {

int g_signal_pipe[2] = {-1, -1};

void onSignal(int) {
    const char c = 1;
    [[maybe_unused]] auto n = ::write(g_signal_pipe[1], &c, 1);
}

// SIGINT, SIGTERM and SIGHUP (the terminal that started us closed) close the window exactly as
// "Beende" does: settings saved, the tester signed off.
void closeOnSignals(QWidget& window) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signal_pipe) != 0) return;
    auto* notifier = new QSocketNotifier(g_signal_pipe[0], QSocketNotifier::Read, &window);
    QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window] {
        char c;
        [[maybe_unused]] auto n = ::read(g_signal_pipe[0], &c, 1);
        window.close();
    });
    struct sigaction sa = {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    // The command line is read before any window system is touched, so --help, --version and
    // a wrong option work without a display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const zk::app::CommandLine cl = zk::app::parseCommandLine(arguments);
    const QString version = QStringLiteral("%1.%2").arg(ZK_VERSION_MAJOR).arg(ZK_VERSION_MINOR);
    if (!cl.error.isEmpty()) {
        std::fprintf(stderr, "zelkor2: %s\n%s", qPrintable(cl.error),
                     qPrintable(zk::app::usageText()));
        return 2;
    }
    if (cl.help) {
        std::fputs(qPrintable(zk::app::usageText()), stdout);
        return 0;
    }
    if (cl.version) {
        std::printf("zelkor2 %s\n", qPrintable(version));
        return 0;
    }

    if (cl.checkDevice) {  // no window: works without a display
        zk::SystemUsbInventory inventory;
        const zk::DeviceCheck check = zk::checkDevice(inventory);
        std::fputs(check.text.c_str(), stdout);
        return check.exitCode();
    }

    if (!cl.exportCsv.isEmpty()) {
        static char buffer[1 << 16];
        std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
        return zk::recording::exportCsv(cl.exportCsv.toLocal8Bit().toStdString(), cl.fixedChannel,
                                        stdout, stderr);
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName("zelkor2");
    QApplication::setApplicationVersion(version);

    auto driver = zk::app::chooseDriver(cl);

    const zk::app::DataFolders folders = zk::app::makeDataFolders(zk::app::documentsFolder());
    const zk::app::ReadOnlyFolder readOnly =
        zk::app::findReadOnlyFolder(QApplication::applicationDirPath());
    zk::ui::TForm1 window(*driver,
                          {readOnly.path, folders.data, folders.vehicles, folders.currentVehicle});
    // The start's own messages are worded in the stored language: no language file is read yet.
    zk::app::SettingsStore settings;
    const zk::app::Form1Values values = settings.form1Values();
    const auto warn = [&](zk::app::StartMessage which, const QString& folder) {
        QMessageBox box(QMessageBox::Warning, "ZELKOR-II",
                        zk::app::startMessage(which, values.language, folder), QMessageBox::Ok,
                        &window);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    };
    for (const QString& f : folders.failed) warn(zk::app::StartMessage::FolderNotMade, f);
    if (readOnly.missing) {
        std::fprintf(stderr, "zelkor2: %s\n",
                     qPrintable(zk::app::startMessage(zk::app::StartMessage::FilesMissing,
                                                      values.language, readOnly.path)));
        warn(zk::app::StartMessage::FilesMissing, readOnly.path);
    }

    // The vehicle data dialog exists from the start, hidden; it keeps its own placement.
    zk::ui::TForm2 form2(&window);
    window.setVehicleDialog(&form2);
    // The picture and video window exists from the start too, hidden.
    zk::media::QtCamera camera;
    zk::media::TForm3 form3(
        camera, [&window] { return window.currentVehicleFolder(); }, &window);
    window.setPictureWindow(&form3);

    window.setLanguageIndex(values.language);
    window.setLineWidths(values.lineWidth, values.logWidth);
    window.syncTone().setOn(values.tone);
    window.setMakerAddress(settings.makerAddress());
    window.setWorkshopLines(settings.workshopLines());
    window.setFirmwareSettings(settings.downloadAddress(), settings.firmwareFileKey());
    window.setRemoteViewSettings(settings.remoteViewAddress(), settings.remoteViewPort());
    if (auto p = settings.placement("Form1")) {
        window.setGeometry(zk::app::onScreen(p->geometry, zk::app::screenAreas()));
        if (p->state == 2) window.setWindowState(Qt::WindowMaximized);
    }
    if (auto p = settings.placement("Form2"))
        form2.setGeometry(
            zk::app::onScreen(QRect(p->geometry.topLeft(), form2.size()), zk::app::screenAreas()));
    if (auto p = settings.placement("Form3"))
        form3.move(
            zk::app::onScreen(QRect(p->geometry.topLeft(), form3.size()), zk::app::screenAreas())
                .topLeft());
    // A window's placement is stored only once it has been shown.
    const auto* form2Placement = new zk::app::WindowPlacement(form2, "Form2");
    const auto* form3Placement = new zk::app::WindowPlacement(form3, "Form3");
    const auto* form1Placement = new zk::app::WindowPlacement(window, "Form1");
    window.setSaveSettings([&] {
        form2Placement->save(settings);
        form3Placement->save(settings);
        settings.setForm1Values({window.languageIndex(), window.curveLineWidth(),
                                 window.logLineWidth(), window.syncTone().isOn()});
        form1Placement->save(settings);
        settings.sync();
    });

    // The simulated engine's screws turn in a tool window beside the main window (which owns
    // it, so it goes with it) and by lines piped to the program.
    auto* simulated = dynamic_cast<zk::sim::SimDriver*>(driver.get());
    zk::app::ScrewPanel* screws = nullptr;
    if (simulated)
        screws = new zk::app::ScrewPanel(
            *simulated, [&window] { return window.languageIndex() == 1; }, &window);
    if (simulated && zk::app::screwCommandsFromStandardInput())
        zk::app::readScrewCommands(STDIN_FILENO, *simulated, window,
                                   [screws](const std::string& text) {
                                       std::fprintf(stderr, "zelkor2: %s\n", text.c_str());
                                       screws->refresh();
                                   });

    closeOnSignals(window);
    window.show();
    if (screws) {
        screws->adjustSize();
        screws->move(zk::app::besideWindow(window.frameGeometry(), screws->frameSize(),
                                           zk::app::screenAreas()));
        screws->show();
    }
    app.exec();
    return 0;
}
