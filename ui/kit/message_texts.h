#pragma once
// The main window's message texts: hidden labels the language files translate like any other
// control, read when a message is shown (never kept), so a message follows the language in
// force. The defaults in the table are the German texts.
#include <QMessageBox>
#include <QString>
#include <span>

#include "media/media_files.h"

class QWidget;

namespace zk::ui {

struct MessageText {
    const char* name;
    const char* german;  // UTF-8
};

// Every message label of the main window.
std::span<const MessageText> messageTexts();
// Makes the hidden labels as children of the main window.
void addMessageTexts(QWidget* window);
// The text of the label `name` in the window of `anywhere` (or a window owning it); the German
// default when there is no such window, as for a chart printed from a bare widget.
QString messageText(const QWidget* anywhere, const char* name);
// The wording of screenshot errors.
zk::media::MediaErrorTexts mediaErrorTexts(const QWidget* anywhere);
// A modal "ZELKOR-II" box with an OK button; the text is shown as it stands (a path is no markup).
void tellPlain(QWidget* parent, QMessageBox::Icon icon, const QString& text);

}  // namespace zk::ui
