#pragma once
// Builders shared by the side sheets: the column layout, the "Hauptmenu" button and the hold
// indicator row ("Anzeige festhalten" with its lamp).
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/kit/window_services.h"

namespace zk::ui {

class Lamp;

// The sheet's column: buttons top to bottom, 4 px apart, no scroll area.
QVBoxLayout* sheetColumn(QWidget* sheet);
// "Hauptmenu" that runs ReturnToMainMenu.
QPushButton* mainMenuButton(const QString& name, WindowServices& services, QWidget* parent);

// Lamp plus "Anzeige festhalten" in one row. A click toggles *flag and shows it on the lamp.
struct HoldRow {
    Lamp* lamp;
    QPushButton* button;
};
HoldRow addHoldRow(QVBoxLayout* column, const QString& lampName, const QString& buttonName,
                   bool& flag, QWidget* parent);

// A form row whose caption is the field's buddy: a screen reader names the field by the caption,
// in whichever language the caption is.
void addCaptionedRow(QFormLayout* form, QLabel* caption, QWidget* field);

}  // namespace zk::ui
