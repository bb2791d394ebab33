/*
 * Lays out a bar with the status caption, the version label and two stacked vehicle lines, and
 * sets their texts. The version label is either formed from a translated message or holds the
 * tester's own words, and switching to the latter ends the forming. The vehicle lines start empty
 * and are filled from outside through their label accessors.
 */
#include "ui/shell/status_header.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ui/kit/message_texts.h"
#include "ui/kit/plain_text.h"
#include "ui/translation/formed_text.h"

namespace zk::ui {

namespace {
QFrame* separator(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setStyleSheet("color: #8aa0c8;");
    return line;
}
}  // namespace

StatusHeader::StatusHeader(QWidget* parent) : QFrame(parent) {
    setObjectName("JvNavPanelHeader1");
    setFixedHeight(35);
    setStyleSheet(
        "#JvNavPanelHeader1 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #3b5f9a, "
        "stop:1 #1f3a66); } QLabel { color: #ffffc0; font-family: Arial; }");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 2, 8, 2);
    caption_ = new QLabel("Status", this);
    caption_->setObjectName("JvNavPanelHeader1Caption");
    caption_->setStyleSheet("font-size: 12px; font-weight: bold;");

    label27_ = new QLabel(this);
    label27_->setObjectName("Label27");
    label101_ = new QLabel(this);
    label101_->setObjectName("Label101");
    label102_ = new QLabel(this);
    label102_->setObjectName("Label102");
    for (QLabel* l : {label27_, label101_, label102_}) l->setStyleSheet("font-size: 11px;");
    auto* vehicle = new QVBoxLayout;
    vehicle->setSpacing(0);
    vehicle->setContentsMargins(0, 0, 0, 0);
    vehicle->addWidget(label101_);
    vehicle->addWidget(label102_);
    // The stretch factors 7, 5 and 3 share the width left after margins, spacing and separators:
    // of 750 pixels the caption gets 350, the version 250 and the vehicle 150.
    row->addWidget(caption_, 7);
    row->addWidget(separator(this));
    row->addWidget(label27_, 5);
    row->addWidget(separator(this));
    row->addLayout(vehicle, 3);
    // Their accessible names stay Qt's default, the text shown; the object names are for the
    // language files only. Every text here comes from the tester or a file: plain text.
    for (QLabel* l : {caption_, label27_, label101_, label102_}) {
        l->setTextFormat(Qt::PlainText);
        l->setMinimumWidth(0);
        // Ignored, with the zero minimum width, keeps a long text from widening the window; the
        // stretch factors alone decide the widths.
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    showUnknownSoftwareVersion();
}

void StatusHeader::showSoftwareVersion(const QString& text) {
    // Must come first: a label still being formed would lose the tester's version to the message
    // at the next change of language.
    stopForming(label27_);
    setPlainText(label27_, text);
}

void StatusHeader::showUnknownSoftwareVersion() {
    formAnew(label27_,
             [this] { setPlainText(label27_, messageText(this, "msgNoSoftwareVersion")); });
}

void StatusHeader::setStatusText(const QString& text) {
    setPlainText(caption_, text);
    // The caption may be cut off at its column's width, so the tooltip carries the whole text.
    caption_->setToolTip(text);
}

}  // namespace zk::ui
