/*
 * Offers a fixed palette as text-free swatches and keeps each QColor as its item's data, which is
 * what colour and setColour work with.
 */
#include "ui/kit/colour_box.h"

#include <QPixmap>

namespace zk::ui {

namespace {
// The sixteen classic colours plus four lighter ones.
const QColor kColours[20] = {
    {0, 0, 0},       {128, 0, 0},   {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
    {128, 0, 128},   {0, 128, 128}, {128, 128, 128}, {192, 192, 192}, {255, 0, 0},
    {0, 255, 0},     {255, 255, 0}, {0, 0, 255},     {255, 0, 255},   {0, 255, 255},
    {255, 255, 255}, {255, 128, 0}, {192, 220, 192}, {166, 202, 240}, {255, 251, 240},
};
}  // namespace

ColourBox::ColourBox(const QString& objectName, QColor initial, QWidget* parent)
    : QComboBox(parent) {
    setObjectName(objectName);
    setIconSize(QSize(40, 12));
    for (const QColor& c : kColours) {
        QPixmap swatch(40, 12);
        swatch.fill(c);
        addItem(QIcon(swatch), QString(), c);
    }
    setColour(initial);
    // Connected only after the filling and the initial choice, so construction emits no
    // colourChanged.
    connect(this, &QComboBox::currentIndexChanged, this,
            [this](int) { emit colourChanged(colour()); });
}

QColor ColourBox::colour() const {
    return currentData().value<QColor>();
}

// An unknown colour gives index -1 and the selection stays. A call that changes the selection
// emits colourChanged, just as a user's choice does.
void ColourBox::setColour(QColor colour) {
    const int i = findData(colour);
    if (i >= 0) setCurrentIndex(i);
}

}  // namespace zk::ui
