/*
 * Builds a fixed column of widgets and afterwards changes only the status text through setReady().
 * The hold lamp is handed out by holdLed() and switched from outside, by VacuumActions and
 * VacuumDisplay. The order in which the constructor adds the rows is their order on the sheet.
 */
#include "ui/vacuum/sync_log_sheet.h"

#include <QHBoxLayout>

namespace zk::ui::vacuum {

namespace {
// Setting a style sheet replaces the previous one completely, so font and border are repeated
// along with the two colours.
void styleStatus(QLabel* label, const char* background, const char* text) {
    label->setStyleSheet(QString("QLabel { background: %1; color: %2; font-weight: bold; "
                                 "font-size: 18px; border: 1px solid #404040; }")
                             .arg(background, text));
}
}  // namespace

SyncLogSheet::SyncLogSheet(QWidget* parent) : SideSheet(zk::Sheet::TabSheet5, parent) {
    applySheetStyle(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(3);
    auto* status = new QHBoxLayout;
    label47_ = new QLabel(QStringLiteral("RECORD"), this);
    label47_->setObjectName("Label47");
    label47_->setAlignment(Qt::AlignCenter);
    label47_->setFixedHeight(32);
    styleStatus(label47_, "#00FF00", "#0000FF");
    hold_led_ = new Lamp("JvLED2", "Hold", QColor(0, 0xFF, 0), QColor(0, 0x80, 0),
                         Lamp::Shape::Round, this);
    hold_led_->setCaptionVisible(false);
    status->addWidget(label47_, 1);
    status->addWidget(hold_led_);
    layout->addLayout(status);
    layout->addSpacing(4);
    // Kept in a member because mainMenu() hands it out; the other navigation buttons are not
    // stored.
    mainMenu_ = sheetButton("TabSheet5Hauptmenu", "Hauptmenu                 ", this);
    layout->addWidget(mainMenu_);
    layout->addWidget(sheetButton("TabSheet5Hilfe", "Hilfe", this));
    layout->addWidget(sheetButton("TabSheet5AnzeigeUnterdruck", "Anzeige Unterdruck    ", this));
    layout->addWidget(sheetButton("TabSheet5Ausdruck", "Ausdruck", this));
    layout->addWidget(sheetButton("TabSheet5Festhalten", "Anzeige festhalten", this));
    layout->addWidget(sheetButton("TabSheet5Loeschen", "Anzeige löschen      ", this));
    addFeatureSlot(FeatureSlot::Tone, layout);  // the "Ton" row
    // Takes up the spare height, which keeps the buttons together at the top and the media row at
    // the bottom.
    layout->addStretch(1);
    addMediaButtons(layout, this, {"JvXPButton93", "JvXPButton90", "JvXPButton89"},
                    {"Image20", "Image21", "Image22"});
}

// Text and colours change together and depend on the argument alone, so repeated calls with the
// same value do no harm.
void SyncLogSheet::setReady(bool ready) {
    label47_->setText(ready ? QStringLiteral("READY!") : QStringLiteral("RECORD"));
    if (ready)
        styleStatus(label47_, "#00FF00", "#0000FF");
    else
        styleStatus(label47_, "#FF0000", "#FFFF00");
}

}  // namespace zk::ui::vacuum
