#pragma once
// TForm1, the main window: composes the page area, the right column (indicator strip and side
// panel) and the status header, owns the link and the measurement state, and offers the pages
// what they may ask of it (WindowServices). Pages and their logic live in their own files.
#include <QStackedWidget>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

#include "protocol/app_state.h"
#include "ui/kit/help_documents.h"
#include "ui/kit/window_services.h"

namespace zk {
class Driver;
}
namespace zk::media {
class TForm3;
}

namespace zk::ui {

class StatusHeader;
class IndicatorStrip;
class MainMenuSheet;
class Navigation;
class LinkController;
class WindowParts;
class Instruments;
class FirmwareUpdate;
struct PageEntryHooks;
enum class MenuItem;
class TForm2;
class VehicleController;
struct VehicleParts;
namespace vacuum {
class RecordingControls;
}
namespace tone {
class SyncTone;
}
namespace guide {
class GuideParts;
}

struct WindowFolders {
    QString application;     // ApplicationFolder: Help and language beside the program
    QString data;            // DataFolder
    QString vehicles;        // VehiclesFolder
    QString currentVehicle;  // CurrentVehicleFolder
};

class TForm1 : public QWidget, public WindowServices {
    Q_OBJECT
  public:
    TForm1(zk::Driver& driver, WindowFolders folders, QWidget* parent = nullptr);
    ~TForm1() override;

    // Called when the window is allowed to close, before the sign-off (saves the settings).
    void setSaveSettings(std::function<void()> save) { save_settings_ = std::move(save); }
    // The maker's web address behind the info page's maker text.
    void setMakerAddress(const QString& url) { maker_address_ = url; }
    // "Download Software"'s web address and the key of the ".V2" update files.
    void setFirmwareSettings(const QString& downloadAddress, std::uint8_t fileKey);
    FirmwareUpdate& firmwareUpdate();
    // The remote view's listen address (empty: all interfaces) and port (0: any free port).
    void setRemoteViewSettings(const QString& address, int port);

    // Stored values applied before the first show.
    void setLanguageIndex(int item);
    int languageIndex() const;
    void setLineWidths(int curves, int log);
    int curveLineWidth() const;
    int logLineWidth() const;

    // Translate(language): 1 = German, 2 = English.
    void Translate(int language);
    QString languageSuffix() const { return help_.languageSuffix(); }
    static QString titleText();

    // WindowServices
    void sendCommand(const std::string& text) override;
    void pauseCommands(int ms) override;
    void showPage(zk::Page page, zk::Sheet sheet) override;
    zk::Page currentPage() const override;
    void returnToMainMenu() override;
    void openHelp(const QString& documentName, bool withSuffix = true) override;
    bool helpAvailable(const QString& documentName, bool withSuffix = true) const override;
    AppState& state() override { return state_; }
    QString vehicleTitle() const override;

    // COMPUTE_RECEIVE: one complete message from the tester.
    void COMPUTE_RECEIVE(const std::string& message);

    LinkController& link() { return *link_; }
    StatusHeader& statusHeader() { return *header_; }
    const WindowFolders& folders() const { return folders_; }
    // CurrentVehicleFolder: where pictures, screenshots, videos and recordings go (no separator at
    // its end); VehiclesFolder + "other" until a vehicle is chosen on the vehicle page.
    QString currentVehicleFolder() const { return folders_.currentVehicle; }
    // The vehicle data dialog made at program start (made here on first use otherwise).
    void setVehicleDialog(TForm2* dialog);
    TForm2& vehicleDialog();
    VehicleController* vehicles() const;
    // The record/playback row of the curves sheet (nullptr while the window is being built).
    vacuum::RecordingControls* recording() const;
    // The tone that follows a channel's deviation, with the "Ton" toggles of the vacuum sheets.
    tone::SyncTone& syncTone();
    // The picture and video window made at program start, shown by the "Picture" and "Video"
    // buttons of the vacuum side sheets.
    void setPictureWindow(zk::media::TForm3* window) { picture_window_ = window; }
    // The workshop's name and address on the report (a setting; empty: the tester's lines).
    void setWorkshopLines(const QStringList& lines);
    // The guided synchronisation: its button, panel and run.
    guide::GuideParts& guide();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void FormCreate();
    void FormShow();
    void FormClose();
    void buildLayout();
    void menuChosen(MenuItem item);
    void clearPersonalisationLines();
    void checkHelp(zk::Page page);
    PageEntryHooks pageEntryHooks();
    void enterVacuumDisplay();
    void addRecordingControls();
    void setButtonEnabled(const char* name, bool on);
    void buildVehiclePage();
    void buildMedia();
    void buildHistory();
    void buildGuide();
    void placeLayoutChooser(TForm2& dialog);
    void editLayoutOf(const QString& folder);
    void saveLayoutOf(const QString& folder);
    void takeScreenshot();
    Instruments* instruments() const;  // nullptr until built

    AppState state_;
    WindowFolders folders_;
    HelpDocuments help_;
    QString maker_address_;
    std::function<void()> save_settings_;
    bool shown_once_ = false;
    bool closing_ = false;

    StatusHeader* header_ = nullptr;
    IndicatorStrip* strip_ = nullptr;
    QStackedWidget* pane_ = nullptr;
    QStackedWidget* side_ = nullptr;
    MainMenuSheet* main_menu_ = nullptr;
    std::unique_ptr<Navigation> nav_;
    std::unique_ptr<LinkController> link_;
    std::unique_ptr<WindowParts> parts_;
    std::unique_ptr<VehicleParts> vehicles_;
    zk::media::TForm3* picture_window_ = nullptr;
};

}  // namespace zk::ui
