#pragma once
// Text from outside (the tester, a file, a language document) is shown as it stands: a label that
// shows it never interprets markup, so "<img src=...>" appears as those characters.
#include <QLabel>
#include <QString>
#include <string_view>

namespace zk::ui {

// Sets the label to plain-text format, then the text.
void setPlainText(QLabel* label, const QString& text);
// The same for the tester's Windows-1252 bytes.
void setPlainText(QLabel* label, std::string_view cp1252Bytes);

}  // namespace zk::ui
