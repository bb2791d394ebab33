/*
 * Fills one vertical layout from top to bottom, so the order of calls in the constructor is the
 * order on screen. The widgets belong to the sheet as their Qt parent; the members only point to
 * them for the accessors. Apart from the fixed-channel buttons, whose clicks leave as
 * fixedChannelClicked, the buttons made here only get object names, and other code finds and
 * connects them by these. A click on a fixed-channel button does not move the ring: that happens
 * only through showRing.
 */
#include "ui/vacuum/curves_sheet.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace zk::ui::vacuum {

namespace {
enum class Glyph { Record, Stop, Play, Pause };

// Draws the symbol in code on a transparent 16 by 16 pixmap, so no image file is needed. All
// shapes keep at least 2 pixels of margin.
QIcon glyphIcon(Glyph glyph) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    switch (glyph) {
        case Glyph::Record:
            p.setBrush(QColor(0xD0, 0, 0));
            p.drawEllipse(QRectF(2, 2, 12, 12));
            break;
        case Glyph::Stop:
            p.setBrush(QColor(0x30, 0x30, 0x30));
            p.drawRect(QRectF(3, 3, 10, 10));
            break;
        case Glyph::Play: {
            QPainterPath path;
            // The triangle runs from (4,2) to its tip at (14,8) and back to (4,14), so the tip
            // lies at half the height.
            path.moveTo(4, 2);
            path.lineTo(14, 8);
            path.lineTo(4, 14);
            path.closeSubpath();
            p.setBrush(QColor(0, 0x90, 0));
            p.drawPath(path);
            break;
        }
        case Glyph::Pause:
            p.setBrush(QColor(0x30, 0x30, 0x30));
            // Two bars 4 wide, at x 3 to 7 and 9 to 13, leave a gap of 2 and equal margins of 3.
            p.drawRect(QRectF(3, 2, 4, 12));
            p.drawRect(QRectF(9, 2, 4, 12));
            break;
    }
    return QIcon(pixmap);
}

// The button shows only an icon, so its meaning is given as accessible name and tooltip. The
// object name must stay unique in the sheet, because RecordingControls looks the button up by it.
QPushButton* glyphButton(const char* name, Glyph glyph, const QString& accessible,
                         QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setIcon(glyphIcon(glyph));
    button->setAccessibleName(accessible);
    button->setToolTip(accessible);
    button->setFixedHeight(24);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}
}  // namespace

CurvesSheet::CurvesSheet(QWidget* parent) : SideSheet(zk::Sheet::TabSheet3, parent) {
    applySheetStyle(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(3);
    mainMenu_ = sheetButton("JvXPButton1", "Hauptmenu                 ", this);
    layout->addWidget(mainMenu_);
    layout->addWidget(sheetButton("JvXPButton52", "Hilfe ", this));
    layout->addWidget(sheetButton("JvXPButton59", "Druck", this));
    layout->addWidget(sheetButton("JvXPButton53", " Differenzdruck             ", this));
    layout->addWidget(sheetButton("JvXPButton57", "Synchronlog                ", this));
    addChannelBlock(layout);
    addFixedBlock(layout);
    addRecordBlock(layout);
    addFeatureSlot(FeatureSlot::Tone, layout);  // the "Ton" row
    // The stretch takes the spare height and so keeps the media buttons at the lower edge.
    layout->addStretch(1);
    addMediaButtons(layout, this, {"JvXPButton8", "JvXPButton91", "JvXPButton9"},
                    {"Image12", "Image15", "Image16"});
}

void CurvesSheet::addChannelBlock(QVBoxLayout* layout) {
    layout->addSpacing(2);
    layout->addWidget(sectionText("channelsCaption", QStringLiteral("Ansaugkanäle"), this));
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(0);
    // Channels count from 0 in the code and from 1 on screen: k = 2 gets the number "3" above
    // cells_[2].
    for (int k = 0; k < 4; ++k) {
        auto* number = new QLabel(QString::number(k + 1), this);
        number->setAlignment(Qt::AlignCenter);
        cells_[size_t(k)] = new ChannelLedCell(k, this);
        grid->addWidget(number, 0, k, Qt::AlignCenter);
        grid->addWidget(cells_[size_t(k)], 1, k, Qt::AlignCenter);
    }
    layout->addLayout(grid);
}

void CurvesSheet::addFixedBlock(QVBoxLayout* layout) {
    fixed_caption_ =
        sectionText("fixedChannelCaption", QStringLiteral("Fixierte Ansaugklappe"), this);
    layout->addWidget(fixed_caption_);
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    // The position in this list is the channel number. Entry 2, JvXPButton56, gets the text "2"
    // and the tag 2 and emits fixedChannelClicked(2); a changed order would fix the wrong channel.
    static const std::array<const char*, 5> kNames{"JvXPButton31", "JvXPButton55", "JvXPButton56",
                                                   "JvXPButton79", "JvXPButton82"};
    for (int n = 0; n < 5; ++n) {
        auto* button = new QPushButton(QString::number(n), this);
        button->setObjectName(kNames[size_t(n)]);
        button->setProperty("tag", n);
        button->setFixedHeight(24);
        button->setMinimumWidth(20);
        // Without padding the digit can use the full width of a button that may shrink to 20
        // pixels.
        button->setStyleSheet("QPushButton { text-align: center; padding: 0px; }");
        connect(button, &QPushButton::clicked, this, [this, n] { emit fixedChannelClicked(n); });
        fixed_[size_t(n)] = button;
        row->addWidget(button);
    }
    layout->addLayout(row);
    // Comes last because it uses the caption and all five entries of fixed_ without a null check.
    describeFixedButtons();
}

// "Fixierte Ansaugklappe 2": the caption above the buttons and the button's number, so a screen
// reader tells the buttons apart in the language in force.
void CurvesSheet::describeFixedButtons() {
    for (int n = 0; n < 5; ++n)
        fixed_[size_t(n)]->setAccessibleDescription(fixed_caption_->text() + ' ' +
                                                    QString::number(n));
}

void CurvesSheet::changeEvent(QEvent* event) {
    // The descriptions are built from the caption's text at this moment, so the caption has to
    // carry the new language by then. The event still goes on to the base class.
    if (event->type() == QEvent::LanguageChange) describeFixedButtons();
    SideSheet::changeEvent(event);
}

void CurvesSheet::addRecordBlock(QVBoxLayout* layout) {
    layout->addWidget(sectionText("recordingCaption", QStringLiteral("Record/Playback"), this));
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(1);
    record_led_ = new Lamp("JvLED3", "Record", QColor(0xFF, 0, 0), QColor(0x80, 0, 0),
                           Lamp::Shape::Round, this);
    play_led_ = new Lamp("JvLED12", "Playback", QColor(0, 0xFF, 0), QColor(0, 0x80, 0),
                         Lamp::Shape::Round, this);
    pause_led_ = new Lamp("JvLED1", "Pause", QColor(0xFF, 0xFF, 0), QColor(0x80, 0x80, 0),
                          Lamp::Shape::Round, this);
    // The lamps sit directly above their buttons in columns 0, 2 and 3, so they need no captions.
    // Column 1, "Stop", has no lamp.
    for (Lamp* lamp : {record_led_, play_led_, pause_led_}) lamp->setCaptionVisible(false);
    grid->addWidget(record_led_, 0, 0, Qt::AlignCenter);
    grid->addWidget(play_led_, 0, 2, Qt::AlignCenter);
    grid->addWidget(pause_led_, 0, 3, Qt::AlignCenter);
    grid->addWidget(glyphButton("JvXPButton58", Glyph::Record, "Record", this), 1, 0);
    grid->addWidget(glyphButton("JvXPButton20", Glyph::Stop, "Stop", this), 1, 1);
    grid->addWidget(glyphButton("JvXPButton80", Glyph::Play, "Play", this), 1, 2);
    grid->addWidget(glyphButton("JvXPButton81", Glyph::Pause, "Pause", this), 1, 3);
    layout->addLayout(grid);
    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setObjectName("JvTrackBar6");
    slider_->setAccessibleName(QStringLiteral("Position"));
    // Without a recording there is no position to choose. RecordingControls sets the range when a
    // file is opened and enables the slider during a pause.
    slider_->setRange(0, 0);
    slider_->setEnabled(false);
    layout->addWidget(slider_);
}

// A channel outside 0..3 gives a null pointer, which the caller has to check; ring() keeps the
// same rule.
Lamp* CurvesSheet::channelLed(int channel) const {
    return channel >= 0 && channel < 4 ? cells_[size_t(channel)]->led() : nullptr;
}

Ring* CurvesSheet::ring(int channel) const {
    return channel >= 0 && channel < 4 ? cells_[size_t(channel)]->ring() : nullptr;
}

void CurvesSheet::showRing(int n) {
    if (n < 0 || n > 4) return;
    // Each ring is set on every call, so the one shown before goes off by itself. With n = 3 only
    // cells_[2] matches; with n = 0 none does.
    for (int k = 0; k < 4; ++k) cells_[size_t(k)]->ring()->setVisible(n == k + 1);
}

}  // namespace zk::ui::vacuum
