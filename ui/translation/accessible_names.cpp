/*
 * Copies tooltips into the accessible names of textless buttons, so it has to run again after
 * tooltips change.
 */
#include "ui/translation/accessible_names.h"

#include <QAbstractButton>
#include <QWidget>

namespace zk::ui {

void nameIconButtons(QWidget* window) {
    if (!window) return;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (b->text().trimmed().isEmpty() && !b->toolTip().isEmpty())
            b->setAccessibleName(b->toolTip());
}

}  // namespace zk::ui
