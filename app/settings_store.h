#pragma once
#include <cstdint>
// The per-user settings store: root "Software\Voltiga2" with one section per window ("Form1",
// "Form2", "Form3"). Each section keeps the window's placement; "Form1" also keeps the language
// selector, the line widths of the vacuum curves and of the synchronisation log curves, and
// the "Ton" toggle of the vacuum sheets.
// On Windows this is HKEY_CURRENT_USER\Software\Voltiga2 itself; elsewhere an INI file
// "Voltiga2/Voltiga2.ini" in the user's configuration folder.
#include <QRect>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace zk::app {

struct Form1Values {
    int language = 0;   // JvImageComboBox1.ItemIndex, 0..1
    int lineWidth = 1;  // SpinEdit1.Value, 1..3
    int logWidth = 1;   // SpinEdit2.Value, 1..3
    bool tone = false;  // the "Ton" toggle of the vacuum sheets
};

struct Placement {
    int state = 0;  // 0 normal, 1 minimised, 2 maximised
    QRect geometry;
};

class SettingsStore {
  public:
    // The user's store (see above).
    SettingsStore();
    // A store in the given INI file (tests).
    explicit SettingsStore(const QString& iniFile);

    Form1Values form1Values() const;
    void setForm1Values(const Form1Values& values);
    std::optional<Placement> placement(const QString& section) const;
    void setPlacement(const QString& section, const Placement& placement);
    // The web addresses of the maker's site and of the firmware download (settings, with defaults).
    QString makerAddress() const;
    QString downloadAddress() const;
    // The one-byte key of the ".V2" firmware files ("Update/FileKey", 0..255, default 0x5A).
    std::uint8_t firmwareFileKey() const;
    // The remote view's listen address ("RemoteView/Address", empty: all interfaces) and port
    // ("RemoteView/Port", 1..65535; 8088 by default and for any other value).
    QString remoteViewAddress() const;
    int remoteViewPort() const;
    // The workshop's name and address on the report ("Report/Workshop", one line per line of the
    // text); empty until set, and the report then shows the tester's display lines.
    QStringList workshopLines() const;
    void sync();
    QString location() const { return settings_->fileName(); }

  private:
    std::unique_ptr<QSettings> settings_;
};

}  // namespace zk::app
