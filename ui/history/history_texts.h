#pragma once
// The texts of the before/after page, the "Merken" buttons' messages and the workshop report:
// hidden labels of the main window that the language files translate like any other control,
// read when they are needed, so a report follows the language in force. The defaults are the
// German texts.
#include <QString>
#include <span>

class QWidget;

namespace zk::ui::history {

struct HistoryText {
    const char* name;
    const char* german;  // UTF-8
};

std::span<const HistoryText> historyTexts();
// Makes the hidden labels as children of the main window.
void addHistoryTexts(QWidget* window);
// The label's text in the window of `anywhere`; the German default without such a window.
QString historyText(const QWidget* anywhere, const char* name);

}  // namespace zk::ui::history
