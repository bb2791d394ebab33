/*
 * Applies the entries of a language document to the given windows and counts which took effect.
 * applyDocument finds the window by name, looks the control up in a name map built from
 * windowControls, and leaves the writing to setTextProperty. Names are lowered on both sides, so
 * letter case does not matter.
 */
#include "ui/translation/translator.h"

#include <QHash>

#include "ui/translation/run_time_texts.h"
#include "ui/translation/text_properties.h"

namespace zk::ui {
namespace {

void collect(QObject* parent, QList<QObject*>& out) {
    for (QObject* child : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        // Skips the whole subtree, so equal names in a nested window are not touched.
        if (widget && widget->isWindow()) continue;  // its own window, translated on its own
        if (!child->objectName().isEmpty()) out.append(child);
        collect(child, out);
    }
}

using NameMap = QHash<QString, QList<QObject*>>;

NameMap namesOf(QWidget* window) {
    NameMap names;
    for (QObject* o : windowControls(window)) names[o->objectName().toLower()].append(o);
    return names;
}

}  // namespace

QList<QObject*> windowControls(QWidget* window) {
    QList<QObject*> controls;
    collect(window, controls);
    return controls;
}

ApplyCount applyDocument(const zk::language::Document& document, const QList<QWidget*>& windows) {
    QHash<QString, QWidget*> byName;
    // Of two windows with the same name, the later one in the list wins.
    for (QWidget* w : windows)
        if (w) byName.insert(w->objectName().toLower(), w);
    QHash<QWidget*, NameMap> maps;
    ApplyCount count;
    for (const auto& entry : document.entries) {
        QWidget* window = byName.value(QString::fromStdString(entry.window).toLower());
        if (!window) {
            ++count.ignored;
            continue;
        }
        const QString value = QString::fromStdString(entry.value);
        if (isRunTimeText(window->objectName(), QString::fromStdString(entry.control),
                          QString::fromStdString(zk::language::propertyPath(entry.property)))) {
            ++count.ignored;
            continue;
        }
        // Without a control the entry addresses the window itself, for example its title.
        if (entry.control.empty()) {
            setTextProperty(window, entry.property, value) ? ++count.applied : ++count.ignored;
            continue;
        }
        auto map = maps.find(window);
        // Built once per window and call, on the first entry that needs it.
        if (map == maps.end()) map = maps.insert(window, namesOf(window));
        const QList<QObject*> controls =
            map->value(QString::fromStdString(entry.control).toLower());
        // Controls may share a name and each gets the text; the entry counts once, as applied if
        // at least one took it.
        bool applied = false;
        for (QObject* control : controls)
            applied |= setTextProperty(control, entry.property, value);
        applied ? ++count.applied : ++count.ignored;
    }
    return count;
}

}  // namespace zk::ui
