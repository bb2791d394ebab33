/*
 * Shows text in labels with markup switched off; the byte version decodes first, then uses the
 * QString version.
 */
#include "ui/kit/plain_text.h"

#include "ui/kit/page_frame.h"

namespace zk::ui {

void setPlainText(QLabel* label, const QString& text) {
    if (!label) return;
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
}

void setPlainText(QLabel* label, std::string_view cp1252Bytes) {
    setPlainText(label, fromCp1252(cp1252Bytes));
}

}  // namespace zk::ui
