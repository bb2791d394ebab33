#pragma once
// The remote view's texts: hidden labels on the main menu sheet that the language files
// translate, read whenever the window or a message shows them. Defaults are German.
#include <QString>

class QWidget;

namespace zk::ui {

// Makes the hidden labels as children of `sheet`.
void addRemoteTexts(QWidget* sheet);
// The text of the label `name` found in `mainWindow`; the German default without one.
QString remoteText(const QWidget* mainWindow, const char* name);

}  // namespace zk::ui
