#pragma once
// update: choose a firmware file (JvXPButton4, Edit1), the progress panel Panel2 (status line
// Label22, progress bar, "Starte Upload" JvXPButton6) and the three-step instruction. The hidden
// labels Label105..Label107 carry the translatable status texts. The status line is formed
// again after a change of language.
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "ui/kit/page_frame.h"

namespace zk::ui {

class UpdatePage : public PageFrame {
    Q_OBJECT
  public:
    explicit UpdatePage(QWidget* parent = nullptr);
    QPushButton* chooseFile() const { return choose_; }
    QLineEdit* fileName() const { return file_; }
    QWidget* progressPanel() const { return panel_; }
    QLabel* statusLine() const { return status_; }
    QProgressBar* progress() const { return progress_; }
    QPushButton* startUpload() const { return start_; }
    QLabel* statusText(int number) const;  // Label105..Label107
    // Label22 := the text of Label105..Label107.
    void showStatus(int number);
    // Label22 := the KBytes sent so far ("1 KByte", "64 KBytes").
    void showSent(int kbytes);

  private:
    QWidget* buildProgressPanel();

    QPushButton* choose_;
    QLineEdit* file_;
    QWidget* panel_ = nullptr;
    QLabel* status_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* start_ = nullptr;
    QLabel* texts_[3];
};

}  // namespace zk::ui
