/*
 * Builds the side panel of the differential pages and paints the two small pictures for its view
 * choice in code. A click on a picture only checks the radio button beside it, so code that
 * watches the radio buttons covers both ways of choosing. The sheet itself switches no page.
 */
#include "ui/vacuum/differential_sheet.h"

#include <QGridLayout>
#include <QPainter>

#include "ui/kit/chart_style.h"

namespace zk::ui::vacuum {

namespace {
QPixmap barsPicture() {
    QPixmap pixmap(48, 36);
    pixmap.fill(Qt::black);
    QPainter p(&pixmap);
    const std::array<int, 4> heights{12, 20, 8, 16};
    // The bars stand on y = 30, so the top is 30 minus the height: 20 gives y = 10. Steps of 10
    // with a width of 8 leave gaps of 2.
    for (int k = 0; k < 4; ++k)
        p.fillRect(QRect(5 + 10 * k, 30 - heights[size_t(k)], 8, heights[size_t(k)]),
                   kBarColors[size_t(k)]);
    p.setPen(QPen(QColor(0xFF, 0xFF, 0x00), 2));
    // An upright stroke over the middle of the first bar (x = 9), ending 4 pixels above its top at
    // y = 18.
    p.drawLine(9, 14, 9, 8);
    return pixmap;
}

QPixmap gaugesPicture() {
    QPixmap pixmap(48, 36);
    pixmap.fill(Qt::black);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    for (int k = 0; k < 4; ++k) {
        // Places the dials row by row, two to a row: k = 3 gives column 1, row 1, hence the corner
        // (26, 19).
        const QRectF box(4 + 22 * (k % 2), 2 + 17 * (k / 2), 16, 15);
        p.setPen(QPen(QColor(0x1E, 0xC8, 0x1E), 2));
        // Qt counts arc angles in sixteenths of a degree: the arc starts at 30 degrees and spans
        // 120, the upper part of the dial.
        p.drawArc(box, 30 * 16, 120 * 16);
        p.setPen(QPen(Qt::red, 1.5));
        p.drawLine(box.center(), box.center() + QPointF(4 - 2 * k, -5));
    }
    return pixmap;
}
}  // namespace

DifferentialSheet::DifferentialSheet(QWidget* parent) : SideSheet(zk::Sheet::TabSheet4, parent) {
    applySheetStyle(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(3);
    mainMenu_ = sheetButton("TabSheet4Hauptmenu", "Hauptmenu                 ", this);
    layout->addWidget(mainMenu_);
    layout->addWidget(sheetButton("TabSheet4Hilfe", "Hilfe                        ", this));
    layout->addWidget(sheetButton("TabSheet4AnzeigeUnterdruck", "Anzeige Unterdruck    ", this));
    addFeatureSlot(FeatureSlot::Guide, layout);  // "Führung"
    addFeatureSlot(FeatureSlot::Keep, layout);   // "Vorher merken", "Nachher merken", ...
    layout->addSpacing(6);
    layout->addWidget(sectionText("viewCaption", QStringLiteral("Ansicht"), this));
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    auto* image11 = new ClickableImage("Image11", barsPicture(), this);
    auto* image10 = new ClickableImage("Image10", gaugesPicture(), this);
    radio7_ = new QRadioButton(QStringLiteral("Balken"), this);
    radio7_->setObjectName("RadioButton7");
    // Bars are the view at the start. Radio buttons with the same parent exclude each other, so
    // checking one clears the other.
    radio7_->setChecked(true);
    radio8_ = new QRadioButton(QStringLiteral("Rundskalen"), this);
    radio8_->setObjectName("RadioButton8");
    grid->addWidget(image11, 0, 0);
    grid->addWidget(radio7_, 0, 1);
    grid->addWidget(image10, 1, 0);
    grid->addWidget(radio8_, 1, 1);
    layout->addLayout(grid);
    connect(image11, &ClickableImage::clicked, radio7_, [this] { radio7_->setChecked(true); });
    connect(image10, &ClickableImage::clicked, radio8_, [this] { radio8_->setChecked(true); });
    addFeatureSlot(FeatureSlot::Tone, layout);  // the "Ton" row
    layout->addStretch(1);
    addMediaButtons(layout, this, {"JvXPButton92", "JvXPButton54", "JvXPButton51"},
                    {"Image17", "Image18", "Image19"});
}

}  // namespace zk::ui::vacuum
