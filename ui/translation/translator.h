#pragma once
// Applying a language document to the program's windows: each [Window] section to the window of
// that object name, each entry to the controls of that name inside it (names without regard to
// letter case; a dialog that is a child window of another counts as its own window).
#include <QList>
#include <QObject>
#include <QWidget>

#include "language/language_document.h"

namespace zk::ui {

// The named objects that belong to `window` itself, not to a window inside it.
QList<QObject*> windowControls(QWidget* window);

struct ApplyCount {
    int applied = 0;
    int ignored = 0;  // unknown window, control or property
};

ApplyCount applyDocument(const zk::language::Document& document, const QList<QWidget*>& windows);

}  // namespace zk::ui
