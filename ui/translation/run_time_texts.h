#pragma once
// Texts the program sets while it runs (the link state, the tester's software version, the
// cylinder count, the update status, ...). A language document does not set them: an entry that
// names one is ignored, and they are formed anew from their translated parts after a change of
// language (see formed_text.h).
#include <QString>
#include <span>

namespace zk::ui {

struct RunTimeText {
    const char* window;
    const char* control;
    const char* property;
};

std::span<const RunTimeText> runTimeTexts();
// Names compared without regard to letter case, as the language files name controls.
bool isRunTimeText(const QString& window, const QString& control, const QString& property);

}  // namespace zk::ui
