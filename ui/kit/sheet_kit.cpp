/*
 * Lays out side sheets and wires their common controls. The click handlers keep references to what
 * the caller passes in, so those objects must outlive the parent widget, whose destruction ends
 * the connections.
 */
#include "ui/kit/sheet_kit.h"

#include <QHBoxLayout>

#include "ui/kit/page_kit.h"
#include "ui/widgets/lamp.h"

namespace zk::ui {

QVBoxLayout* sheetColumn(QWidget* sheet) {
    auto* v = new QVBoxLayout(sheet);
    v->setContentsMargins(4, 4, 4, 4);
    v->setSpacing(4);
    return v;
}

QPushButton* mainMenuButton(const QString& name, WindowServices& services, QWidget* parent) {
    auto* b = makeButton(name, "Hauptmenu", parent);
    QObject::connect(b, &QPushButton::clicked, parent,
                     [&services] { services.returnToMainMenu(); });
    return b;
}

// The lamp starts from the current flag and afterwards follows clicks only. Code that changes the
// flag elsewhere must set the lamp itself, as the clearHolds hook does for its lamps.
HoldRow addHoldRow(QVBoxLayout* column, const QString& lampName, const QString& buttonName,
                   bool& flag, QWidget* parent) {
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    auto* lamp = new Lamp(lampName, QString(), QColor(255, 0, 0), QColor(128, 0, 0),
                          Lamp::Shape::Round, parent);
    lamp->setFixedSize(20, 20);
    lamp->setOn(flag);
    auto* button = makeButton(buttonName, "Anzeige festhalten", parent);
    row->addWidget(lamp);
    // Stretch 1 gives the button the width left beside the 20 px lamp.
    row->addWidget(button, 1);
    column->addLayout(row);
    QObject::connect(button, &QPushButton::clicked, parent, [lamp, &flag] {
        flag = !flag;
        lamp->setOn(flag);
    });
    return {lamp, button};
}

void addCaptionedRow(QFormLayout* form, QLabel* caption, QWidget* field) {
    caption->setBuddy(field);
    form->addRow(caption, field);
}

}  // namespace zk::ui
