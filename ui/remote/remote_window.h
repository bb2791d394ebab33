#pragma once
// The small window of the remote view: the page's address as text and as a QR code for the
// phone to scan, the other addresses of this computer, the number of phones watching, and a
// button that switches the remote view off, and "Hilfe" for its help document.
#include <QStringList>
#include <QWidget>

class QLabel;
class QPushButton;

namespace zk::ui {

class RemoteWindow : public QWidget {
    Q_OBJECT
  public:
    explicit RemoteWindow(QWidget* parent);
    // addresses: the first is shown large and as QR code.
    void showAddresses(const QStringList& addresses);
    void showViewers(int count);
    QString address() const { return addresses_.value(0); }

  signals:
    void switchOffClicked();
    void helpClicked();

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void applyTexts();

    QStringList addresses_;
    int viewers_ = 0;
    QLabel* code_;
    QLabel* address_;
    QLabel* others_;
    QLabel* hint_;
    QLabel* viewersLabel_;
    QPushButton* off_;
    QPushButton* help_;
};

}  // namespace zk::ui
