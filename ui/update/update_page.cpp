/*
 * Builds the firmware update page and writes its one status line, which shows either a fixed text
 * or the amount sent so far. The constructor stacks file choice, progress panel and instruction;
 * the buttons are left unconnected here, and FirmwareUpdate wires them through the accessors. The
 * fixed texts sit in hidden labels, and showStatus and showSent each give formAnew a lambda that
 * reads its words when it runs, so the line can follow a change of language.
 */
#include "ui/update/update_page.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

#include "ui/kit/message_texts.h"
#include "ui/kit/page_kit.h"
#include "ui/kit/plain_text.h"
#include "ui/translation/formed_text.h"

namespace zk::ui {

UpdatePage::UpdatePage(QWidget* parent) : PageFrame(zk::Page::update, parent) {
    auto* v = new QVBoxLayout(body());
    v->setContentsMargins(16, 12, 16, 12);
    v->setSpacing(8);
    v->addWidget(makeHeading("updateFileCaption", "Updatedatei auswählen", body()));
    auto* row = new QHBoxLayout;
    choose_ = makeButton("JvXPButton4", QString(), body());
    choose_->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    choose_->setToolTip("Updatedatei auswählen");
    choose_->setFixedSize(36, 30);
    row->addWidget(choose_);
    file_ = new QLineEdit(body());
    file_->setObjectName("Edit1");
    file_->setReadOnly(true);
    row->addWidget(file_, 1);
    v->addLayout(row);
    v->addWidget(buildProgressPanel());

    auto* steps = makeLabel("updateInstruction",
                            "1. Laden Sie die neueste Software mit der Schaltfläche "
                            "\"Download Software\" herunter.\n\n"
                            "2. Wählen Sie die Updatedatei aus.\n\n"
                            "3. Starten Sie das Update mit \"Starte Upload\".",
                            body());
    steps->setWordWrap(true);
    steps->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    v->addWidget(steps, 1);
    // The order counts: statusText finds a label by its distance from 105, so these names must
    // stay ascending and without gaps.
    const char* names[] = {"Label105", "Label106", "Label107"};
    for (int i = 0; i < 3; ++i) texts_[i] = makeHiddenLabel(names[i], "Status", body());
}

QWidget* UpdatePage::buildProgressPanel() {
    panel_ = new QWidget(body());
    panel_->setObjectName("Panel2");
    auto* v = new QVBoxLayout(panel_);
    v->setContentsMargins(0, 4, 0, 4);
    status_ = makeLabel("Label22", "Status", panel_);
    v->addWidget(status_);
    progress_ = new QProgressBar(panel_);
    progress_->setObjectName("uploadProgress");
    progress_->setAlignment(Qt::AlignCenter);
    progress_->setValue(0);
    progress_->setStyleSheet(
        "QProgressBar { background: silver; border: 1px solid gray; text-align: center; }"
        "QProgressBar::chunk { background: rgb(50, 95, 176); }");
    v->addWidget(progress_);
    start_ = makeButton("JvXPButton6", "Starte Upload", panel_);
    start_->setMinimumWidth(160);
    v->addWidget(start_, 0, Qt::AlignLeft);
    return panel_;
}

// 105 reads texts_[0] and 107 reads texts_[2]; 104 or 108 gives nullptr, which showStatus turns
// into an empty line.
QLabel* UpdatePage::statusText(int number) const {
    return number >= 105 && number <= 107 ? texts_[number - 105] : nullptr;
}

void UpdatePage::showStatus(int number) {
    formAnew(status_, [this, number] {
        const QLabel* text = statusText(number);
        setPlainText(status_, text ? text->text() : QString());
    });
}

void UpdatePage::showSent(int kbytes) {
    // The count is captured by value, since the lambda can run again after this call has returned.
    formAnew(status_, [this, kbytes] {
        setPlainText(status_, countText(kbytes, messageText(this, "msgKByte"),
                                        messageText(this, "msgKBytes")));
    });
}

}  // namespace zk::ui
