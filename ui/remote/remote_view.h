#pragma once
// The remote view in the main window: the toggle "Fernanzeige" at the foot of the main menu
// sheet (off at start), the web server it switches, and the window with the address. Switched
// off, at exit, or when the port cannot be had, no port stays open.
#include <QObject>
#include <QString>

#include "remote/listen_address.h"
#include "remote/remote_server.h"
#include "ui/remote/remote_state_source.h"

class QCheckBox;
class QWidget;

namespace zk::ui {

class RemoteWindow;
class WindowServices;

struct RemoteViewSettings {
    QString address;                      // listen address; empty: all interfaces
    int port = zk::remote::kDefaultPort;  // 0: any free port
};

class RemoteView : public QObject {
    Q_OBJECT
  public:
    // sheet: the main menu sheet (its layout gets the toggle); mainWindow: parent of the window
    // and of the messages; services: opens the help document.
    RemoteView(QWidget* sheet, const zk::vacuum::VacuumPipeline& pipeline,
               const zk::modes::InstrumentReadings& readings, RemoteStateSources sources,
               QWidget* mainWindow, WindowServices& services);
    ~RemoteView() override;

    void setSettings(const RemoteViewSettings& settings) { settings_ = settings; }
    // Closes the port and every link (the program ends).
    void shutDown();

    QCheckBox* toggle() const { return toggle_; }
    const zk::remote::RemoteServer& server() const { return server_; }

  private:
    void switchTo(bool on);
    void refuse(const QString& text);

    const zk::vacuum::VacuumPipeline& pipeline_;
    const zk::modes::InstrumentReadings& readings_;
    RemoteStateSources sources_;
    QWidget* main_window_;
    WindowServices& services_;
    RemoteViewSettings settings_;
    QCheckBox* toggle_;
    RemoteWindow* window_ = nullptr;
    zk::remote::RemoteServer server_;
};

}  // namespace zk::ui
