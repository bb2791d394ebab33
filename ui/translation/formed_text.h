#pragma once
// Texts the program forms while it runs from translated parts (a number and its noun, a
// placeholder until the tester answers, a verdict taken from a hidden label). The language files
// do not name them; instead the forming is kept on the control and run again on every change of
// language, so the text is formed anew in the new language.
#include <QObject>
#include <QString>
#include <functional>

namespace zk::ui {

// Runs `form` now and again whenever a change of language reaches `target`; replaces what was
// kept on `target` before.
void formAnew(QObject* target, std::function<void()> form);
// `target` shows a text that follows no language (the tester's words): nothing is formed again.
void stopForming(QObject* target);

// A number and its noun: "1 cylinder", "4 cylinders"; `one` for exactly 1, `many` otherwise.
QString countText(long long number, const QString& one, const QString& many);

}  // namespace zk::ui
