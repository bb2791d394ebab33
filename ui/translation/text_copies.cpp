/*
 * Walks a fixed table and writes the text of a master control to each place that repeats it.
 * copyTexts finds both ends by object name inside the window, reads with textProperty and writes
 * with setTextProperty, so the table's paths have the same form as a language document's. The
 * masters must carry the new language before it runs, because it copies what they hold at that
 * moment.
 */
#include "ui/translation/text_copies.h"

#include "ui/translation/text_properties.h"

namespace zk::ui {
namespace {

// No row reads a text that another row writes, so the order of the rows does not matter. A row
// whose source is itself a target would have to stand below the row that fills it.
constexpr TextCopy kCopies[] = {
    // dwell angle gauges
    {"Series12", "Texts[2]", "Label16", "Caption"},
    {"Series12", "Texts[1]", "Label18", "Caption"},
    {"NumericGauge5", "Texts[2]", "Label16", "Caption"},
    {"NumericGauge5", "Texts[1]", "Label19", "Caption"},
    {"NumericGauge6", "Texts[2]", "Label16", "Caption"},
    {"NumericGauge6", "Texts[1]", "Label20", "Caption"},
    // engine speed of the synchronisation log, the differential page and the curves page
    {"FastLineSeries10", "Texts[2]", "Label98", "Caption"},
    {"FastLineSeries10", "Texts[1]", "Label99", "Caption"},
    {"Chart10_speedUnit", "Caption", "Label99", "Caption"},
    {"NumericGauge8", "Texts[1]", "Label8", "Caption"},
    {"NumericGauge9", "Texts[1]", "Label64", "Caption"},
    // channel names: digital gauges, round gauges and their captions
    {"NumericGauge1", "Texts[2]", "Label32", "Caption"},
    {"NumericGauge2", "Texts[2]", "Label33", "Caption"},
    {"NumericGauge3", "Texts[2]", "Label34", "Caption"},
    {"NumericGauge4", "Texts[2]", "Label108", "Caption"},
    {"Label112", "Caption", "Label32", "Caption"},
    {"Label113", "Caption", "Label33", "Caption"},
    {"Label114", "Caption", "Label34", "Caption"},
    {"Label115", "Caption", "Label108", "Caption"},
    {"CircularGauge1", "Title", "Label32", "Caption"},
    {"CircularGauge2", "Title", "Label33", "Caption"},
    {"CircularGauge3", "Title", "Label34", "Caption"},
    {"CircularGauge4", "Title", "Label108", "Caption"},
    // the vacuum unit in the corner of the vacuum charts
    {"Chart1_vacuumUnit", "Caption", "msgVacuumUnit", "Caption"},
    {"Chart2_vacuumUnit", "Caption", "msgVacuumUnit", "Caption"},
    {"Chart3_vacuumUnit", "Caption", "msgVacuumUnit", "Caption"},
    {"Chart9_vacuumUnit", "Caption", "msgVacuumUnit", "Caption"},
    {"Chart10_vacuumUnit", "Caption", "msgVacuumUnit", "Caption"},
    // the intake-fault gauge's axis; the brake fluid gauge has none
    {"LinearGauge1", "Title", "Label51", "Caption"},
    {"Series13", "Title", nullptr, nullptr},
    // the line-width boxes are announced by their tooltip
    {"SpinEdit1", "AccessibleName", "SpinEdit1", "Hint"},
    {"SpinEdit2", "AccessibleName", "SpinEdit2", "Hint"},
    // media buttons and their help pictures
    {"JvXPButton92", "Caption", "JvXPButton8", "Caption"},
    {"JvXPButton93", "Caption", "JvXPButton8", "Caption"},
    {"JvXPButton54", "Caption", "JvXPButton91", "Caption"},
    {"JvXPButton90", "Caption", "JvXPButton91", "Caption"},
    {"JvXPButton51", "Caption", "JvXPButton9", "Caption"},
    {"JvXPButton89", "Caption", "JvXPButton9", "Caption"},
    {"Image17", "Hint", "Image12", "Hint"},
    {"Image20", "Hint", "Image12", "Hint"},
    {"Image18", "Hint", "Image15", "Hint"},
    {"Image21", "Hint", "Image15", "Hint"},
    {"Image19", "Hint", "Image16", "Hint"},
    {"Image22", "Hint", "Image16", "Hint"},
};

// Splits at the dots: "Texts[2]" gives one segment, "BottomAxis.Title" two. A part that
// parseSegment rejects is dropped; if none is left, the path is empty and setTextProperty refuses
// it.
std::vector<zk::language::Segment> pathOf(const char* text) {
    std::vector<zk::language::Segment> path;
    for (const QString& part : QString(text).split('.')) {
        zk::language::Segment s;
        if (zk::language::parseSegment(part.toStdString(), s)) path.push_back(s);
    }
    return path;
}

}  // namespace

std::span<const TextCopy> textCopies() {
    return kCopies;
}

void copyTexts(QWidget* window) {
    for (const TextCopy& c : kCopies) {
        QObject* target = window->findChild<QObject*>(c.target);
        if (!target) continue;
        // Stays empty for a row without a source, such as Series13, and so clears the target. A
        // source that is named but not found leaves the target as it was.
        QString text;
        if (c.source) {
            QObject* source = window->findChild<QObject*>(c.source);
            if (!source) continue;
            // An empty master also yields an empty text here, which then clears the target.
            text = textProperty(source, c.sourceProperty);
        }
        setTextProperty(target, pathOf(c.targetProperty), text);
    }
}

}  // namespace zk::ui
