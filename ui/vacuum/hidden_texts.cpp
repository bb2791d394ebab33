/*
 * Creates a label that stays off the screen and only carries text, findable by its object name.
 */
#include "ui/vacuum/hidden_texts.h"

namespace zk::ui::vacuum {

QLabel* addHiddenText(QWidget* parent, const QString& objectName, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setVisible(false);
    label->setAttribute(Qt::WA_DontShowOnScreen);
    return label;
}

}  // namespace zk::ui::vacuum
