/*
 * Keeps the program's settings in one QSettings object and checks values as they are read, because
 * the stored text can be edited by hand. Small choices such as widths are clamped into their
 * range, while the port and the file key fall back to a default when out of range. Getters do not
 * write defaults back. Setters only change the QSettings object; sync() asks for the write at
 * once.
 */
#include "app/settings_store.h"

#include "link/firmware_block.h"

#include <algorithm>

namespace zk::app {

namespace {
// A number out of range moves to the nearest limit, a missing or non-numeric value gives the
// fallback. For a width from 1 to 3, "7" becomes 3 and "wide" becomes 1.
int readInt(const QSettings& s, const QString& key, int fallback, int lo, int hi) {
    bool ok = false;
    const int v = s.value(key).toInt(&ok);
    return ok ? std::clamp(v, lo, hi) : fallback;
}
}  // namespace

SettingsStore::SettingsStore() {
#ifdef Q_OS_WIN
    // The registry key itself, not an organisation sub-key.
    settings_ = std::make_unique<QSettings>("HKEY_CURRENT_USER\\Software\\Voltiga2",
                                            QSettings::NativeFormat);
#else
    // Organisation and application are named explicitly, so the application name set in main has
    // no effect on where the file lies.
    settings_ = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, "Voltiga2",
                                            "Voltiga2");
#endif
}

SettingsStore::SettingsStore(const QString& iniFile)
    : settings_(std::make_unique<QSettings>(iniFile, QSettings::IniFormat)) {}

Form1Values SettingsStore::form1Values() const {
    const QSettings& s = *settings_;
    Form1Values v;
    v.language = readInt(s, "Form1/JvImageComboBox1.ItemIndex", 0, 0, 1);
    v.lineWidth = readInt(s, "Form1/SpinEdit1.Value", 1, 1, 3);
    v.logWidth = readInt(s, "Form1/SpinEdit2.Value", 1, 1, 3);
    v.tone = readInt(s, "Form1/ToneToggle.Checked", 0, 0, 1) == 1;
    return v;
}

void SettingsStore::setForm1Values(const Form1Values& v) {
    settings_->setValue("Form1/JvImageComboBox1.ItemIndex", v.language);
    settings_->setValue("Form1/SpinEdit1.Value", v.lineWidth);
    settings_->setValue("Form1/SpinEdit2.Value", v.logWidth);
    settings_->setValue("Form1/ToneToggle.Checked", v.tone ? 1 : 0);
}

// Empty when the rectangle is missing, unreadable or without area; main then leaves the window's
// geometry alone.
std::optional<Placement> SettingsStore::placement(const QString& section) const {
    const QSettings& s = *settings_;
    const QRect r = s.value(section + "/Geometry").toRect();
    if (!r.isValid()) return std::nullopt;
    Placement p;
    p.geometry = r;
    p.state = readInt(s, section + "/WindowState", 0, 0, 2);
    return p;
}

void SettingsStore::setPlacement(const QString& section, const Placement& p) {
    settings_->setValue(section + "/Geometry", p.geometry);
    settings_->setValue(section + "/WindowState", p.state);
}

// The lines are stored as one string with line breaks. Blank lines are dropped, and a missing
// entry gives an empty list.
QStringList SettingsStore::workshopLines() const {
    return settings_->value("Report/Workshop").toString().split('\n', Qt::SkipEmptyParts);
}

QString SettingsStore::makerAddress() const {
    return settings_->value("Links/MakerAddress", "https://www.zelkor.example/").toString();
}

QString SettingsStore::downloadAddress() const {
    return settings_->value("Links/DownloadAddress", "https://www.zelkor.example/download/")
        .toString();
}

std::uint8_t SettingsStore::firmwareFileKey() const {
    bool ok = false;
    const int key = settings_->value("Update/FileKey", zk::firmware::kDefaultFileKey).toInt(&ok);
    // The range is tested before the cast, which would otherwise wrap a value such as 300 to 44.
    return ok && key >= 0 && key <= 255 ? static_cast<std::uint8_t>(key)
                                        : zk::firmware::kDefaultFileKey;
}

QString SettingsStore::remoteViewAddress() const {
    return settings_->value("RemoteView/Address").toString();
}

int SettingsStore::remoteViewPort() const {
    bool ok = false;
    const int port = settings_->value("RemoteView/Port", 8088).toInt(&ok);
    return ok && port >= 1 && port <= 65535 ? port
                                            : 8088;  // no near port: the phone's code names it
}

void SettingsStore::sync() {
    // QSettings otherwise writes at a time of its own choosing; main calls this last, after all
    // values have been set.
    settings_->sync();
}

}  // namespace zk::app
