// Every check box, radio button and checkable button of the three windows, switched through the
// accessibility bus as a screen reader does it (the toggle action, which sends no click and no
// release), does what it does by mouse. A checkable control missing from the table fails the
// test, so a new one is looked at too.
#include <qcustomplot.h>
#include <QAbstractButton>
#include <QAccessible>
#include <QtTest>

#include <functional>

#include "guide/layout_file.h"
#include "protocol/pages.h"
#include "sim/messages.h"
#include "tests/support/qtest_main.h"
#include "tone/audio/tone_sink.h"
#include "ui/guide/guide_parts.h"
#include "ui/tone/sync_tone.h"
#include "ui/vacuum/curves_page.h"
#include "windows.h"

namespace {

// Plays nothing, so the tone can be switched on without sound hardware.
class SilentSink : public zk::tone::ToneSink {
  public:
    void start() override {}
    void stop() override {}
};

// The control's accessible toggle, as the accessibility bus calls it.
bool toggleThroughAccessibility(QAbstractButton* button) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(button);
    QAccessibleActionInterface* actions = a ? a->actionInterface() : nullptr;
    const QString toggle = QAccessibleActionInterface::toggleAction();
    // False when the control has no accessible interface or does not offer the toggle action, so
    // that the caller can name the control instead of calling an action that is not there.
    if (!actions || !actions->actionNames().contains(toggle)) return false;
    actions->doAction(toggle);
    return true;
}

// What a control does, seen from outside: the commands sent to the tester since it was
// switched, or the state of the part it switches.
struct Toggle {
    const char* control;  // window/objectName
    QString whenOn;
    QString whenOff;  // empty for a radio button: it is switched off by choosing another
};

}  // namespace

// One test driven by a table: a row names a control, what must be seen after switching it on and,
// unless empty, after switching it off, and the observer that looks. First the windows are
// searched for checkable buttons and compared with the table, then the rows are worked through in
// order. The rows share the same windows, so a row starts from the state the ones before it left
// behind.
class AccessibleToggleTest : public QObject {
    Q_OBJECT

  private slots:
    void everyCheckableControlWorksThroughItsAccessibleToggle() {
        QTemporaryDir dir;
        // Written before the windows are built on this folder, so that the layout is there for the
        // guide.
        QVERIFY(zk::guide::writeLayout(dir.path(), zk::guide::twoCylinderLayout()));
        ThreeWindows w(dir.path());
        w.driver.devices = {{"ZELKOR-II USB", "1"}};
        w.form1.setRemoteViewSettings("127.0.0.1", 0);
        // Reports an audio output as present; together with the silent sink this makes the tone
        // rows independent of the machine's sound.
        w.form1.syncTone().setOutputCheck([] { return true; });
        w.form1.syncTone().setSinkFactory(
            [](zk::tone::ToneGenerator&) { return std::make_unique<SilentSink>(); });
        w.form1.show();
        QVERIFY(QTest::qWaitFor([&] { return w.form1.state().deviceOpen.load(); }, 5000));
        QTest::qWait(300);

        const auto sent = [&] {
            QStringList out;
            for (const std::string& bytes : w.driver.writes)
                out << QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
            // The carriage returns stay in, which is why the table's commands end in \r. Commands
            // are joined with a blank, so one too many also makes the comparison fail.
            return out.join(' ');
        };
        // The average can be judged only on a drawn page: this shows the sheet, feeds one block of
        // equal samples for channel 0, waits until the window has taken it and then gives it time
        // to draw. If the block is not taken, "stuck" matches neither expected text and appears in
        // the failure message.
        const auto averageDrawn = [&] {
            w.form1.showPage(zk::Page::anzeigeunterdruck, zk::Sheet::TabSheet3);
            std::array<int, zk::sim::kBlockSamples> samples{};
            samples.fill(120);
            w.driver.incoming += zk::sim::channelBlock(0, samples);
            if (!QTest::qWaitFor([&] { return w.driver.incoming.empty(); }, 5000)) return "stuck";
            QTest::qWait(150);
            auto* curves = w.form1.findChild<zk::ui::vacuum::CurvesPage*>();
            return curves->series(4)->visible() ? "average" : "no average";
        };
        const auto remoteShown = [&] {
            auto* window = w.form1.findChild<QWidget*>("RemoteWindow");
            // A window that does not exist counts as not shown.
            return window && window->isVisible() ? "remote view" : "no remote view";
        };
        // Maps the second column of the table to the function that looks at the result. A name
        // missing here makes at() below throw.
        const std::map<QString, std::function<QString()>> observers{
            {"sent", sent},
            {"page",
             [&] {
                 const std::string_view page = zk::pageName(w.form1.currentPage());
                 return QString::fromLatin1(page.data(), qsizetype(page.size()));
             }},
            {"tone", [&] { return w.form1.syncTone().isOn() ? "tone" : "silent"; }},
            {"guide", [&] { return w.form1.guide().running() ? "guiding" : "not guiding"; }},
            {"average", averageDrawn},
            {"remote", remoteShown},
            {"kind", [&] { return "kind " + w.form2->record().kind; }},
        };
        // In this order: a radio button already chosen cannot be toggled, so its partner first.
        const std::vector<std::pair<Toggle, const char*>> table{
            {{"Form1/CheckBox9", "TRI 2 1\r", "TRI 2 0\r"}, "sent"},
            {{"Form1/RadioButton2", "TRI 3 -\r", {}}, "sent"},
            {{"Form1/RadioButton1", "TRI 3 +\r", {}}, "sent"},
            {{"Form1/Prescale8", "TIM 2 8\r", {}}, "sent"},
            {{"Form1/Prescale64", "TIM 2 64\r", {}}, "sent"},
            {{"Form1/Prescale256", "TIM 2 256\r", {}}, "sent"},
            {{"Form1/Prescale1024", "TIM 2 1024\r", {}}, "sent"},
            {{"Form1/CheckBox10", "PERS 1\r", "PERS 0\r"}, "sent"},
            {{"Form1/RadioButton8", "differenzdruck2", {}}, "page"},
            {{"Form1/RadioButton7", "differenzdruck", {}}, "page"},
            {{"Form1/ToneToggle3", "tone", "silent"}, "tone"},
            {{"Form1/ToneToggle4", "tone", "silent"}, "tone"},
            {{"Form1/ToneToggle5", "tone", "silent"}, "tone"},
            {{"Form1/GuideButton4", "guiding", "not guiding"}, "guide"},
            {{"Form1/CheckBox1", "average", "no average"}, "average"},
            {{"Form1/CheckBoxRemote", "remote view", "no remote view"}, "remote"},
            {{"Form2/RadioButton2", "kind 2", {}}, "kind"},
            {{"Form2/RadioButton1", "kind 1", {}}, "kind"},
        };

        std::map<QString, QAbstractButton*> checkable;
        for (QWidget* window : w.all())
            for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
                if (b->isCheckable())
                    checkable[b->window()->objectName() + "/" + b->objectName()] = b;
        // Collected first, so that one run names all the missing controls instead of stopping at
        // the first.
        QStringList untested;
        for (const auto& [name, button] : checkable)
            if (std::none_of(table.begin(), table.end(),
                             [&](const auto& row) { return name == row.first.control; }))
                untested << name;
        QVERIFY2(untested.isEmpty(), qPrintable("not in the table: " + untested.join(", ")));

        for (const auto& [row, observer] : table) {
            // A row whose control no longer exists gets a null pointer from the map, and the next
            // line then fails with its name. So the table is checked against the windows in this
            // direction too.
            QAbstractButton* button = checkable[row.control];
            QVERIFY2(button, row.control);
            const auto observe = observers.at(observer);
            const QString states[] = {row.whenOn, row.whenOff};
            // On first, then off: a control that has both texts has to start unchecked and ends
            // unchecked again. A radio button has no second text and is toggled once.
            for (const QString& expected : states) {
                if (expected.isEmpty()) continue;
                const bool wasChecked = button->isChecked();
                // Emptied right before the toggle, so that "sent" sees nothing from earlier rows.
                w.driver.writes.clear();
                QVERIFY2(toggleThroughAccessibility(button), row.control);
                // Checks the button itself apart from its effect: an observer could find the
                // expected state although the toggle changed nothing.
                QVERIFY2(button->isChecked() != wasChecked, row.control);
                const QString seen = observe();
                QVERIFY2(seen == expected,
                         qPrintable(QString("%1: %2 instead of %3")
                                        .arg(row.control, seen.trimmed(), expected.trimmed())));
            }
        }
        w.form1.syncTone().stop();
    }
};

ZK_QTEST_MAIN(AccessibleToggleTest)
#include "accessible_toggle_test.moc"
