#pragma once
// Texts a language file carries once, on a master control, and the program copies to where they
// are shown as well: gauge titles and units from hidden labels, the media buttons and their help
// pictures of the other vacuum sheets from those of the curves sheet.
#include <QWidget>
#include <span>

namespace zk::ui {

struct TextCopy {
    const char* target;
    const char* targetProperty;
    const char* source;  // nullptr: the target is emptied
    const char* sourceProperty;
};

std::span<const TextCopy> textCopies();
// Copies every text of the table inside `window`.
void copyTexts(QWidget* window);

}  // namespace zk::ui
