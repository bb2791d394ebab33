#pragma once
// Hidden labels: never shown, they hold texts that the language files replace and that the
// program reads for messages and gauge captions.
#include <QLabel>
#include <QString>

namespace zk::ui {

// A hidden label named objectName with a default text, child of parent.
QLabel* addHiddenText(QWidget* parent, const QString& objectName, const QString& text);

}  // namespace zk::ui
