#pragma once
// A window's placement kept in the settings store. It is written only once the window has been
// shown: the picture window or the vehicle dialog that stayed hidden all run has no placement of
// its own (it would read as the top-left corner), so the store keeps what an earlier run left.
#include <QObject>
#include <QString>
#include <QWidget>

#include "app/settings_store.h"

namespace zk::app {

// The window's state and its normal geometry (also while maximised or minimised).
Placement placementOf(const QWidget& window);

class WindowPlacement : public QObject {
  public:
    WindowPlacement(QWidget& window, QString section);
    bool everShown() const { return shown_; }
    // Writes the placement into the section, if the window has been shown.
    void save(SettingsStore& store) const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget& window_;
    QString section_;
    bool shown_ = false;
};

}  // namespace zk::app
