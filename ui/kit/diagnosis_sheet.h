#pragma once
// TabSheet6, the side sheet of the fault-memory, throttle-potentiometer and voltmeter pages:
// "Hauptmenu" (JvXPButton29), "Hilfe" (JvXPButton30), "Ausdruck" (JvXPButton24), "ABS Technik"
// (JvXPButton3) and the curve style panel Panel9 (ColSel1, SpinEdit6).
#include <QPushButton>
#include <QSpinBox>

#include "ui/kit/page_frame.h"
#include "ui/kit/window_services.h"

namespace zk::ui {

class ColourBox;

class DiagnosisSheet : public SideSheet {
    Q_OBJECT
  public:
    DiagnosisSheet(WindowServices& services, QWidget* parent = nullptr);
    QPushButton* mainMenu() const { return mainMenu_; }
    QPushButton* help() const { return help_; }
    QPushButton* print() const { return print_; }
    QPushButton* absTechnique() const { return abs_; }
    QWidget* curvePanel() const { return panel9_; }
    ColourBox* curveColour() const { return colour_; }
    QSpinBox* curveWidth() const { return width_; }

  signals:
    void printRequested();  // "Ausdruck": the owner previews the active page's chart

  private:
    QWidget* buildCurvePanel();

    QPushButton* mainMenu_;
    QPushButton* help_;
    QPushButton* print_;
    QPushButton* abs_;
    QWidget* panel9_ = nullptr;
    ColourBox* colour_ = nullptr;
    QSpinBox* width_ = nullptr;
};

}  // namespace zk::ui
