#pragma once
// Fahrzeuge: the vehicle buttons along the top, the vehicle tree TreeView1 with the hint above
// it, and the media lists ListBox1 ("Bilder"), ListBox3 ("Screen") and ListBox2 ("Video") at the
// right. Label104 and Label52 are hidden prompt texts.
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

#include "ui/kit/page_frame.h"

namespace zk::ui {

class VehiclesPage : public PageFrame {
    Q_OBJECT
  public:
    explicit VehiclesPage(QWidget* parent = nullptr);
    QTreeWidget* tree() const { return tree_; }
    QListWidget* pictures() const { return pictures_; }
    QListWidget* screens() const { return screens_; }
    QListWidget* videos() const { return videos_; }
    QPushButton* button(const QString& objectName) const;
    QLabel* selectPrompt() const { return label104_; }
    QLabel* deleteQuestion() const { return label52_; }

  private:
    QLayout* buildButtonRow();
    QLayout* buildMediaColumn();

    QTreeWidget* tree_ = nullptr;
    QListWidget* pictures_ = nullptr;
    QListWidget* screens_ = nullptr;
    QListWidget* videos_ = nullptr;
    QLabel* label104_ = nullptr;
    QLabel* label52_ = nullptr;
};

}  // namespace zk::ui
