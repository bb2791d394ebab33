/*
 * Shows the vehicle page's messages and questions in modal boxes that block the caller until they
 * are closed.
 */
#include "ui/vehicles/message_box_prompts.h"

#include <QMessageBox>

namespace zk::ui {

void showPlainMessage(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, "ZELKOR-II", text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void MessageBoxPrompts::message(const QString& text) {
    showPlainMessage(parent_, text);
}

bool MessageBoxPrompts::confirm(const QString& question) {
    QMessageBox box(QMessageBox::Question, "ZELKOR-II", question,
                    QMessageBox::Yes | QMessageBox::No, parent_);
    box.setTextFormat(Qt::PlainText);
    // Enter must not confirm by accident, so No is the default.
    box.setDefaultButton(QMessageBox::No);
    // Escape counts as No, hence false.
    return box.exec() == QMessageBox::Yes;
}

}  // namespace zk::ui
