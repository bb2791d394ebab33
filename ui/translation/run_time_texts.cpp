#include "ui/translation/run_time_texts.h"

namespace zk::ui {
namespace {

constexpr RunTimeText kTexts[] = {
    // status header: link state and serial number, software version, chosen vehicle
    {"Form1", "JvNavPanelHeader1Caption", "Caption"},
    {"Form1", "Label27", "Caption"},
    {"Form1", "Label101", "Caption"},
    {"Form1", "Label102", "Caption"},
    // info page: the program's name and version
    {"Form1", "makerLink", "Caption"},
    // cylinder count of the dwell-angle sheet
    {"Form1", "Label61", "Caption"},
    // "RECORD" / "READY!" of the synchronisation log
    {"Form1", "Label47", "Caption"},
    // the update page's status line: a status text or the KBytes sent
    {"Form1", "Label22", "Caption"},
    // the thermometer's status, the tester's words once it has sent them
    {"Form1", "NumericGauge7", "Texts[3]"},
};

}  // namespace

std::span<const RunTimeText> runTimeTexts() {
    return kTexts;
}

bool isRunTimeText(const QString& window, const QString& control, const QString& property) {
    for (const RunTimeText& t : kTexts)
        if (window.compare(t.window, Qt::CaseInsensitive) == 0 &&
            control.compare(t.control, Qt::CaseInsensitive) == 0 &&
            property.compare(t.property, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

}  // namespace zk::ui
