#pragma once
// The text properties of a control as the language documents name them, read and written for
// each kind of widget the windows use:
//   Caption          label, button, group box, lamp, a text inside a chart; a window's title
//   Hint             tooltip of any widget
//   AccessibleName   what a screen reader announces, for controls that show no text of their own
//   Text             the whole text of a memo
//   Items[i]         entries of a combo box or list
//   Tabs[i]          tab captions
//   Texts[i]         texts of a digital gauge (1 unit, 2 title, 3 status; 0 is the value)
//   Title, Unit      round gauges and the needle meter; Title alone for the bar gauge
//   Title, BottomAxis.Title, LeftAxis.Title, Series[i].Title     charts
// Every text is set as plain text: a language document is outside input.
#include <QList>
#include <QObject>
#include <QString>
#include <vector>

#include "language/language_document.h"

namespace zk::ui {

struct TextProperty {
    QString path;  // as a document writes it: "Caption", "Items[1]", "BottomAxis.Title"
    QString text;
};

// The texts a control carries now (non-empty ones only).
QList<TextProperty> textProperties(const QObject* control);
// One of them by its path; empty when the control has no such text.
QString textProperty(const QObject* control, const QString& path);
// Sets one property; false when the control has no such property (the entry is ignored).
bool setTextProperty(QObject* control, const std::vector<zk::language::Segment>& path,
                     const QString& value);

}  // namespace zk::ui
