/*
 * Maps the property paths of language documents onto the setters and getters of the widget
 * classes. Writing goes through setTextProperty, which picks a helper by the shape of the path and
 * the class of the control; a false result means that nothing was changed. Reading goes the other
 * way: textProperties lists what a control holds under the same paths, and textProperty searches
 * that list. A new kind of widget therefore needs a branch on both sides, or its texts can be
 * written but not read back.
 */
#include "ui/translation/text_properties.h"

#include <qcustomplot.h>
#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextDocument>
#include <cstring>

#include "ui/kit/plain_text.h"
#include "ui/widgets/circular_gauge.h"
#include "ui/widgets/lamp.h"
#include "ui/widgets/linear_gauge.h"
#include "ui/widgets/needle_meter.h"
#include "ui/widgets/numeric_gauge.h"

namespace zk::ui {
namespace {

using zk::language::Segment;

// The index must be present exactly when `indexed` asks for it: "Items" without an index does not
// match an indexed "Items", and "Title[0]" does not match a plain "Title". A negative index stands
// for none.
bool is(const Segment& s, const char* name, bool indexed = false) {
    return s.name.size() == std::strlen(name) && (s.index >= 0) == indexed &&
           QString::fromStdString(s.name).compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// A tooltip that looks like markup is shown as the characters it holds.
QString plainToolTip(const QString& text) {
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}

// Buttons, group boxes and tabs read "&" as the mark of a shortcut key; a language file's "&" is
// shown as it stands.
QString literalAmpersands(QString text) {
    // Qt draws "&&" as a single "&", so "A & B" is stored as "A && B".
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}
// Undoes literalAmpersands when a text is read back, so "A && B" is reported as "A & B" and a copy
// to another button does not double it again.
QString shownText(QString text) {
    return text.replace(QLatin1String("&&"), QLatin1String("&"));
}

QCPTextElement* chartTitle(const QCustomPlot* plot) {
    auto* layout = plot->plotLayout();
    // Empty cells of the layout hold no element; the cast then gives null and the search goes on.
    // The first text element found counts as the title.
    for (int i = 0; i < layout->elementCount(); ++i)
        if (auto* t = qobject_cast<QCPTextElement*>(layout->elementAt(i))) return t;
    return nullptr;
}

QCPAxis* chartAxis(const QCustomPlot* plot, const Segment& s) {
    if (is(s, "BottomAxis")) return plot->xAxis;
    if (is(s, "LeftAxis")) return plot->yAxis;
    if (is(s, "TopAxis")) return plot->xAxis2;
    if (is(s, "RightAxis")) return plot->yAxis2;
    return nullptr;
}

// Accepts "Title", an axis with ".Title", and "Series[i].Title". With two graphs,
// "Series[1].Title" names the second one, while "Series[2].Title" fails the test 2 < 2 and is
// refused.
bool setChartText(QCustomPlot* plot, const std::vector<Segment>& path, const QString& value) {
    if (path.size() == 1 && is(path[0], "Title")) {
        QCPTextElement* title = chartTitle(plot);
        if (title) title->setText(value);
        return title != nullptr;
    }
    if (path.size() != 2 || !is(path[1], "Title")) return false;
    if (QCPAxis* axis = chartAxis(plot, path[0])) {
        axis->setLabel(value);
        return true;
    }
    if (is(path[0], "Series", true) && path[0].index < plot->graphCount()) {
        plot->graph(path[0].index)->setName(value);
        return true;
    }
    return false;
}

// Series titles are left out: the program names its series while it runs.
void chartTexts(const QCustomPlot* plot, QList<TextProperty>& out) {
    if (QCPTextElement* title = chartTitle(plot)) out.append({"Title", title->text()});
    const std::pair<const char*, QCPAxis*> axes[] = {{"BottomAxis", plot->xAxis},
                                                     {"LeftAxis", plot->yAxis},
                                                     {"TopAxis", plot->xAxis2},
                                                     {"RightAxis", plot->yAxis2}};
    // The label of a hidden axis is not listed, although setChartText still writes it.
    for (const auto& [name, axis] : axes)
        if (axis && axis->visible()) out.append({QString(name) + ".Title", axis->label()});
}

// Called only with an index of 0 or more, so each branch checks just the upper bound: a combo box
// with three entries takes Items[0] to Items[2] and refuses Items[3]. No entries are ever added.
bool setIndexed(QObject* control, const Segment& s, const QString& value) {
    const int i = s.index;
    if (auto* combo = qobject_cast<QComboBox*>(control); combo && is(s, "Items", true)) {
        if (i >= combo->count()) return false;
        combo->setItemText(i, value);
        return true;
    }
    if (auto* list = qobject_cast<QListWidget*>(control); list && is(s, "Items", true)) {
        if (i >= list->count()) return false;
        list->item(i)->setText(value);
        return true;
    }
    if (auto* tabs = qobject_cast<QTabWidget*>(control); tabs && is(s, "Tabs", true)) {
        if (i >= tabs->count()) return false;
        tabs->setTabText(i, literalAmpersands(value));
        return true;
    }
    if (auto* gauge = qobject_cast<NumericGauge*>(control); gauge && is(s, "Texts", true)) {
        // The gauge has the four texts 0 to 3, so Texts[4] is refused.
        if (i > 3) return false;
        gauge->setText(i, value);
        return true;
    }
    return false;
}

bool setCaption(QObject* control, const QString& value) {
    // The window test comes last, so a label or button that happens to be a window gets its own
    // text and not a window title. A plain widget inside a window has no caption and is refused.
    if (auto* label = qobject_cast<QLabel*>(control))
        setPlainText(label, value);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(literalAmpersands(value));
    else if (auto* group = qobject_cast<QGroupBox*>(control))
        group->setTitle(literalAmpersands(value));
    else if (auto* lamp = qobject_cast<Lamp*>(control))
        lamp->setCaption(value);
    else if (auto* item = qobject_cast<QCPItemText*>(control))
        item->setText(value);
    else if (auto* widget = qobject_cast<QWidget*>(control); widget && widget->isWindow())
        widget->setWindowTitle(value);
    else
        return false;
    return true;
}

bool setTitleOrUnit(QObject* control, const Segment& s, const QString& value) {
    const bool title = is(s, "Title");
    if (!title && !is(s, "Unit")) return false;
    if (auto* g = qobject_cast<CircularGauge*>(control)) {
        // After the check above, anything that is not "Title" must be "Unit".
        title ? g->setTitle(value) : g->setUnit(value);
        return true;
    }
    if (auto* m = qobject_cast<NeedleMeter*>(control)) {
        title ? m->setTitle(value) : m->setUnit(value);
        return true;
    }
    if (auto* bar = qobject_cast<LinearGauge*>(control); bar && title) {
        bar->setAxisTitle(value);
        return true;
    }
    return false;
}

void ownTexts(const QObject* control, QList<TextProperty>& out) {
    // The first chain of casts adds at most one Caption. The tests after it stand alone, so a
    // control can add further texts to its caption.
    auto add = [&out](const QString& path, const QString& text) { out.append({path, text}); };
    if (auto* label = qobject_cast<const QLabel*>(control))
        add("Caption", label->text());
    else if (auto* button = qobject_cast<const QAbstractButton*>(control))
        add("Caption", shownText(button->text()));
    else if (auto* group = qobject_cast<const QGroupBox*>(control))
        add("Caption", shownText(group->title()));
    else if (auto* lamp = qobject_cast<const Lamp*>(control))
        add("Caption", lamp->caption());
    else if (auto* item = qobject_cast<const QCPItemText*>(control))
        add("Caption", item->text());
    else if (auto* w = qobject_cast<const QWidget*>(control); w && w->isWindow())
        add("Caption", w->windowTitle());
    if (auto* memo = qobject_cast<const QPlainTextEdit*>(control)) add("Text", memo->toPlainText());
    if (auto* combo = qobject_cast<const QComboBox*>(control))
        for (int i = 0; i < combo->count(); ++i)
            add(QString("Items[%1]").arg(i), combo->itemText(i));
    if (auto* tabs = qobject_cast<const QTabWidget*>(control))
        for (int i = 0; i < tabs->count(); ++i)
            add(QString("Tabs[%1]").arg(i), shownText(tabs->tabText(i)));
    // Starts at 1 because text 0 is the measured value and not something to translate.
    if (auto* g = qobject_cast<const NumericGauge*>(control))
        for (int i = 1; i < 4; ++i) add(QString("Texts[%1]").arg(i), g->text(i));
    if (auto* g = qobject_cast<const CircularGauge*>(control)) {
        add("Title", g->title());
        add("Unit", g->unit());
    }
    if (auto* m = qobject_cast<const NeedleMeter*>(control)) {
        add("Title", m->title());
        add("Unit", m->unit());
    }
    if (auto* bar = qobject_cast<const LinearGauge*>(control)) add("Title", bar->axisTitle());
    if (auto* plot = qobject_cast<const QCustomPlot*>(control)) chartTexts(plot, out);
}

}  // namespace

QString textProperty(const QObject* control, const QString& path) {
    // The index is compared as part of the written path, so "texts[2]" finds "Texts[2]". An
    // AccessibleName is never listed and therefore reads as empty.
    for (const TextProperty& p : textProperties(control))
        if (p.path.compare(path, Qt::CaseInsensitive) == 0) return p.text;
    return {};
}

QList<TextProperty> textProperties(const QObject* control) {
    QList<TextProperty> all;
    ownTexts(control, all);
    if (auto* w = qobject_cast<const QWidget*>(control)) all.append({"Hint", w->toolTip()});
    // Empty texts are dropped here in one place, so ownTexts and chartTexts may add whatever they
    // find.
    QList<TextProperty> texts;
    for (const TextProperty& p : all)
        if (!p.text.isEmpty()) texts.append(p);
    return texts;
}

bool setTextProperty(QObject* control, const std::vector<Segment>& path, const QString& value) {
    if (path.empty()) return false;
    const Segment& first = path.front();
    // AccessibleName and Hint come before the chart branch because every widget takes them, charts
    // included. An object that is no widget, such as a text inside a chart, refuses both.
    if (path.size() == 1 && is(first, "AccessibleName")) {
        auto* widget = qobject_cast<QWidget*>(control);
        if (widget) widget->setAccessibleName(value);
        return widget != nullptr;
    }
    if (path.size() == 1 && is(first, "Hint")) {
        auto* widget = qobject_cast<QWidget*>(control);
        if (widget) widget->setToolTip(plainToolTip(value));
        return widget != nullptr;
    }
    // Charts must branch off before the length check below, since only they take paths of two
    // segments such as "LeftAxis.Title".
    if (auto* plot = qobject_cast<QCustomPlot*>(control)) return setChartText(plot, path, value);
    if (path.size() != 1) return false;
    // An indexed path ends here whatever its result, so "Caption[0]" is refused and never treated
    // as "Caption".
    if (first.index >= 0) return setIndexed(control, first, value);
    if (is(first, "Caption")) return setCaption(control, value);
    if (auto* memo = qobject_cast<QPlainTextEdit*>(control); memo && is(first, "Text")) {
        memo->setPlainText(value);
        return true;
    }
    return setTitleOrUnit(control, first, value);
}

}  // namespace zk::ui
