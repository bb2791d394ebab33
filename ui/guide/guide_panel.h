#pragma once
// The guide's panel on the differential page: the screws in guide order with their differences,
// the current one large in words read at a glance ("Schraube A (Zylinder 1 gegen 2)", "+3 mbar –
// Differenz senken"), a bar filling up over the two seconds a screw must stay within, and what
// holds the guide up (no channel on, a screw that cannot be measured, a layout to choose). Every
// text is plain and formed anew on a change of language.
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QWidget>
#include <optional>

#include "guide/guide_steps.h"

namespace zk::ui::guide {

class LayoutChooser;

class GuidePanel : public QWidget {
    Q_OBJECT
  public:
    explicit GuidePanel(QWidget* parent = nullptr);

    // The guide's latest status and the layout it runs.
    void showStatus(const zk::guide::GuideStatus& status, const zk::guide::ScrewLayout& layout,
                    int rpm);
    // No guide runs: the status goes; `noteKey` (a text name, %1 filled with `detail`) says why.
    void showNote(const char* noteKey, const QString& detail = {});
    void setChooserVisible(bool visible);
    // Whether this run kept the state at its start as the visit's "before" (said below the rest).
    void setBeforeKept(bool kept);

    LayoutChooser* chooser() const { return chooser_; }
    QPushButton* helpButton() const { return help_; }
    QLabel* currentScrew() const { return screw_; }
    QLabel* currentDifference() const { return difference_; }
    QLabel* message() const { return message_; }
    QLabel* screwList() const { return list_; }
    QProgressBar* progress() const { return progress_; }

  protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void word();
    QString text(const char* name) const;
    QString screwLine(const zk::guide::ScrewStep& step) const;
    QString messageText() const;
    QString doneText() const;
    QString screwName(int screw) const;

    struct Shown {
        zk::guide::GuideStatus status;
        zk::guide::ScrewLayout layout;
        int rpm = 0;
    };
    std::optional<Shown> shown_;
    int backTo_ = -1;                // the screw the guide went back to, until it moves on
    const char* backKey_ = nullptr;  // why: left the tolerance, or can be measured again
    bool beforeKept_ = false;
    const char* noteKey_ = nullptr;
    QString noteDetail_;

    QLabel* title_;
    QLabel* screw_;
    QLabel* difference_;
    QProgressBar* progress_;
    QLabel* tolerance_;
    QLabel* message_;
    QLabel* list_;
    LayoutChooser* chooser_;
    QPushButton* help_;
};

// "+3", "-1.5": a difference as the panel shows it.
QString mbarText(double mbar);

}  // namespace zk::ui::guide
