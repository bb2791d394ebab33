/*
 * Builds a strip of fixed height with three captioned lamps and a language selector whose flag
 * icons are painted in code. The lamps are handed out for other classes to switch. A pick by the
 * user leaves as languageChosen, while setLanguageSilently() moves the selector without reporting
 * it.
 */
#include "ui/shell/indicator_strip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace zk::ui {

namespace {

QIcon germanFlag() {
    QPixmap pm(24, 16);
    QPainter p(&pm);
    p.fillRect(0, 0, 24, 6, QColor(0, 0, 0));
    // Each band is 6 px high but starts 5 px below the last, so it covers one row of it: black
    // keeps rows 0-4, red 5-9, gold 10-15.
    p.fillRect(0, 5, 24, 6, QColor(221, 0, 0));
    p.fillRect(0, 10, 24, 6, QColor(255, 206, 0));
    return QIcon(pm);
}

QIcon britishFlag() {
    QPixmap pm(24, 16);
    pm.fill(QColor(1, 33, 105));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The layers must stay in this order, since each is painted over the one before: white
    // diagonals, red diagonals, white cross, red cross.
    p.setPen(QPen(Qt::white, 4));
    p.drawLine(0, 0, 24, 16);
    p.drawLine(0, 16, 24, 0);
    p.setPen(QPen(QColor(200, 16, 46), 1.5));
    p.drawLine(0, 0, 24, 16);
    p.drawLine(0, 16, 24, 0);
    // The white bars stand out one pixel on either side of the red ones: columns 9-14 against
    // 10-13, rows 5-10 against 6-9.
    p.fillRect(9, 0, 6, 16, Qt::white);
    p.fillRect(0, 5, 24, 6, Qt::white);
    p.fillRect(10, 0, 4, 16, QColor(200, 16, 46));
    p.fillRect(0, 6, 24, 4, QColor(200, 16, 46));
    return QIcon(pm);
}

QWidget* captioned(Lamp* lamp, const QString& caption, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(1);
    auto* label = new QLabel(caption, box);
    label->setObjectName(lamp->objectName() + "_caption");
    label->setStyleSheet("color: white; font-family: Arial; font-size: 9px;");
    label->setAlignment(Qt::AlignHCenter);
    col->addWidget(label);
    // Adding the lamp to this layout makes box its parent.
    col->addWidget(lamp, 0, Qt::AlignHCenter);
    return box;
}

}  // namespace

IndicatorStrip::IndicatorStrip(QWidget* parent) : QFrame(parent) {
    setObjectName("Panel14");
    setFixedHeight(41);
    setStyleSheet("#Panel14 { background: #1f3a66; }");
    unit_ = new Lamp("Shape1", "Unit", QColor(255, 255, 0), QColor(128, 128, 0), Lamp::Shape::Rect,
                     this);
    unit_->setToolTip("Scan in progress");
    tx_ = new Lamp("LED_TX", "TX", QColor(255, 0, 0), QColor(128, 0, 0), Lamp::Shape::Rect, this);
    tx_->setToolTip("Receive Data");
    rx_ = new Lamp("LED_RX", "RX", QColor(0, 255, 0), QColor(0, 128, 0), Lamp::Shape::Rect, this);
    rx_->setToolTip("Receive Data");
    for (Lamp* l : {unit_, tx_, rx_}) l->setFixedSize(16, 10);

    language_ = new QComboBox(this);
    language_->setObjectName("JvImageComboBox1");
    // The order counts: TForm1 passes the index plus 1 to Translate() and takes index 1 as
    // English.
    language_->addItem(germanFlag(), "deutsch");
    language_->addItem(britishFlag(), "english");
    language_->setAccessibleName("Sprache");
    // Qt emits activated only for a choice by the user, not for setCurrentIndex().
    connect(language_, &QComboBox::activated, this, &IndicatorStrip::languageChosen);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 3, 4, 3);
    row->setSpacing(6);
    row->addWidget(captioned(unit_, "Unit", this));
    row->addWidget(captioned(tx_, "TX", this));
    row->addWidget(captioned(rx_, "RX", this));
    row->addStretch(1);
    row->addWidget(language_);
}

void IndicatorStrip::setLanguageSilently(int item) {
    const QSignalBlocker block(language_);
    language_->setCurrentIndex(item);
}

}  // namespace zk::ui
