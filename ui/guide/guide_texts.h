#pragma once
// The guide's texts: hidden labels of the main window that the language files translate like
// any other control, read whenever the panel is worded, so it follows the language in force. The
// defaults are the German texts.
#include <QString>
#include <span>

#include "guide/layout_file.h"
#include "guide/screw_layout.h"

class QWidget;

namespace zk::ui::guide {

struct GuideText {
    const char* name;
    const char* german;  // UTF-8
};

std::span<const GuideText> guideTexts();
// Makes the hidden labels as children of the main window.
void addGuideTexts(QWidget* window);
// The label's text in the window of `anywhere` (or a window owning it); the German default
// without such a window.
QString guideText(const QWidget* anywhere, const char* name);

// "1" or "1+2".
QString cylindersText(zk::guide::CylinderSet cylinders);
// What is wrong with a layout, in words.
QString layoutFaultText(const QWidget* anywhere, const zk::guide::LayoutCheck& check);
// What is wrong with a layout file, in words, with the key or value at fault.
QString readFaultText(const QWidget* anywhere, const zk::guide::LayoutRead& read);

}  // namespace zk::ui::guide
