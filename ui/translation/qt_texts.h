#pragma once
// Qt's own texts (the standard buttons of message boxes, the file dialog, the print preview's
// tool bar) in the language in force: German from Qt's installed translations, otherwise Qt's
// built-in English.
class QObject;

namespace zk::ui {

// language 1: German, else English. The translator is a child of `owner` and is loaded again
// only when the language changes; without Qt's translations installed nothing changes.
void useQtTexts(QObject* owner, int language);

}  // namespace zk::ui
