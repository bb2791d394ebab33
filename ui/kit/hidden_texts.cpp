#include "ui/kit/hidden_texts.h"
#include "ui/kit/plain_text.h"

namespace zk::ui {

QLabel* addHiddenText(QWidget* parent, const QString& objectName, const QString& text) {
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    setPlainText(label, text);  // a language file sets it: never markup
    label->setVisible(false);
    label->setAttribute(Qt::WA_DontShowOnScreen);
    return label;
}

}  // namespace zk::ui
