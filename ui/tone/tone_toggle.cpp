/*
 * Builds the row from a check box and a channel label and derives what they show from two stored
 * values, the followed channel and whether a sound output exists. setFollowed, setAvailable and a
 * change of language all end in describe, which rewrites these texts. It reads the channel's name
 * anew each time from hidden labels of the window, so a translated name needs no copy here.
 */
#include "ui/tone/tone_toggle.h"

#include <QEvent>
#include <QHBoxLayout>
#include <array>

#include "ui/kit/hidden_texts.h"
#include "ui/kit/plain_text.h"

namespace zk::ui::tone {

namespace {
// The channel names the differential page's gauges show (hidden labels of the language files).
QString channelName(const QWidget* anywhere, int channel) {
    static const std::array<const char*, 4> kNames{"Label32", "Label33", "Label34", "Label108"};
    if (channel < 1 || channel > 4) return {};
    // The row itself holds no such label, so the search starts at the window. Without a label or
    // its text, channel 3 shows as "3".
    if (auto* label = anywhere->window()->findChild<QLabel*>(kNames[size_t(channel - 1)]))
        if (!label->text().isEmpty()) return label->text();
    return QString::number(channel);
}
}  // namespace

ToneToggle::ToneToggle(int sheetNumber, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ToneRow%1").arg(sheetNumber));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(6);
    box_ = new QCheckBox(QStringLiteral("Ton"), this);
    box_->setObjectName(QStringLiteral("ToneToggle%1").arg(sheetNumber));
    channel_ = new QLabel(this);
    channel_->setObjectName(QStringLiteral("ToneChannel%1").arg(sheetNumber));
    channel_->setToolTip(QStringLiteral(
        "Ein Klick auf einen Balken der Seite Differenzdruck wählt den Kanal, ein zweiter Klick "
        "wählt wieder den Kanal mit der größten Abweichung."));
    channel_->setStyleSheet("QLabel { font-weight: bold; color: #1F3B6E; }");
    no_device_ = zk::ui::addHiddenText(
        this, QStringLiteral("ToneNoDevice%1").arg(sheetNumber),
        QStringLiteral("Kein Audiogerät gefunden: der Ton ist nicht verfügbar."));
    row->addWidget(box_);
    row->addWidget(channel_, 1);
}

void ToneToggle::setFollowed(int channel) {
    if (channel == followed_) return;
    followed_ = channel;
    describe();
}

void ToneToggle::setAvailable(bool available) {
    available_ = available;
    // Unchecking emits toggled if the box was checked. When an output returns, the box is enabled
    // but stays unchecked until someone checks it.
    if (!available) box_->setChecked(false);
    box_->setEnabled(available);
    describe();
}

void ToneToggle::describe() {
    setPlainText(channel_, channelName(this, followed_));
    box_->setAccessibleDescription(channel_->text());
    box_->setToolTip(available_ ? QString() : no_device_->text());
}

void ToneToggle::changeEvent(QEvent* event) {
    // The hidden labels must carry the new language before this event arrives, since describe
    // copies their text.
    if (event->type() == QEvent::LanguageChange) describe();
    QWidget::changeEvent(event);
}

}  // namespace zk::ui::tone
