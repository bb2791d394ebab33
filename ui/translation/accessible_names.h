#pragma once
// A button that shows only an icon is announced by its tooltip, in the language in force (a
// screen reader would otherwise say just "button"). Buttons with a caption keep Qt's own name,
// the caption.
class QWidget;

namespace zk::ui {

// Every push button, check box and radio button of `window` (and of the windows inside it)
// that shows no text takes its tooltip as its accessible name.
void nameIconButtons(QWidget* window);

}  // namespace zk::ui
