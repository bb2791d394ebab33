#pragma once
// The status header JvNavPanelHeader1 along the bottom of the page area: the link state text,
// the tester's software version (Label27) and the chosen vehicle (Label101, Label102).
#include <QFrame>
#include <QLabel>

namespace zk::ui {

class StatusHeader : public QFrame {
    Q_OBJECT
  public:
    explicit StatusHeader(QWidget* parent = nullptr);

    void setStatusText(const QString& text);
    QString statusText() const { return caption_->text(); }
    QLabel* versionLabel() const { return label27_; }
    // Label27: the tester's words as they stand, or, until a tester has told its version, the
    // question in the language in force.
    void showSoftwareVersion(const QString& text);
    void showUnknownSoftwareVersion();
    QLabel* vehicleLine1() const { return label101_; }
    QLabel* vehicleLine2() const { return label102_; }

  private:
    QLabel* caption_;
    QLabel* label27_;
    QLabel* label101_;
    QLabel* label102_;
};

}  // namespace zk::ui
