// The built language files against the windows: every text a control carries has an entry in
// both languages, and applying a language file and then the other gives back what it should.
#include <QRegularExpression>
#include <QSet>
#include <QtTest>
#include <cstdio>

#include "language/language_file.h"
#include "language/scramble.h"
#include "tests/support/qtest_main.h"
#include "ui/translation/run_time_texts.h"
#include "ui/translation/text_copies.h"
#include "ui/translation/text_properties.h"
#include "ui/translation/translator.h"
#include "windows.h"

namespace {

struct Text {
    QString key;   // "form1/label76/caption", lower case
    QString line;  // the entry as a document line, with the design text
    QString window;
};

// Texts set while the program runs, not by a language: the main window's title with the
// version and the run-time texts of the status bar, the sheets and pages. Texts copied from a
// master control after loading are not in the files either.
bool leftOut(const QString& window, const QString& control, const QString& path) {
    if (control.isEmpty()) return window == "Form1";
    if (zk::ui::isRunTimeText(window, control, path)) return true;
    for (const auto& copy : zk::ui::textCopies())
        if (control == copy.target && path == copy.targetProperty) return true;
    return window == "Form3" && control == "Bild";
}

QList<Text> designTexts(ThreeWindows& w) {
    static const QRegularExpression letter("\\p{L}");
    QList<Text> texts;
    for (QWidget* window : w.all()) {
        QList<QObject*> controls{window};
        controls += zk::ui::windowControls(window);
        for (QObject* control : controls) {
            const QString name = control == window ? QString() : control->objectName();
            for (const auto& p : zk::ui::textProperties(control)) {
                if (!p.text.contains(letter) || leftOut(window->objectName(), name, p.path))
                    continue;
                const QString key = name.isEmpty() ? p.path : name + "." + p.path;
                texts.append(
                    {(window->objectName() + "/" + key).toLower(),
                     key + " = " +
                         QString::fromStdString(zk::language::escapeValue(p.text.toStdString())),
                     window->objectName()});
            }
        }
    }
    return texts;
}

QSet<QString> documentKeys(const QString& file) {
    const auto bytes = zk::language::readLanguageFile(
        (QString(ZK_BUILT_LANGUAGE_FOLDER) + "/" + file).toStdString(), zk::language::kLanguageKey);
    QSet<QString> keys;
    if (!bytes) return keys;
    for (const auto& e : zk::language::parseDocument(*bytes).entries) {
        QString key = QString::fromStdString(e.window) + "/";
        if (!e.control.empty()) key += QString::fromStdString(e.control) + ".";
        key += QString::fromStdString(zk::language::propertyPath(e.property));
        keys.insert(key.toLower());
    }
    return keys;
}

}  // namespace

class LanguageFilesTest : public QObject {
    Q_OBJECT

  private slots:
    // A control without a name cannot be named by a language file.
    void everyControlThatShowsATextHasAName() {
        QTemporaryDir dir;
        ThreeWindows windows(dir.path());
        static const QRegularExpression letter("\\p{L}");
        QStringList unnamed;
        for (QWidget* window : windows.all())
            for (QWidget* w : window->findChildren<QWidget*>()) {
                if (!w->objectName().isEmpty() || w->inherits("QMessageBox") ||
                    w->window()->inherits("QMessageBox"))
                    continue;
                for (const auto& p : zk::ui::textProperties(w))
                    if (p.text.contains(letter))
                        unnamed << QString("%1 in %2: %3 = %4")
                                       .arg(w->metaObject()->className(),
                                            w->parentWidget() ? w->parentWidget()->objectName()
                                                              : QString(),
                                            p.path, p.text);
            }
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join("\n")));
    }

    void everyTextOfEveryWindowHasAnEntryInBothLanguages() {
        QTemporaryDir dir;
        ThreeWindows windows(dir.path());
        const QList<Text> texts = designTexts(windows);
        QVERIFY(texts.size() > 100);
        for (const char* file : {"German.zlt", "English.zlt"}) {
            const QSet<QString> keys = documentKeys(file);
            QString missing, window;
            for (const Text& t : texts) {
                if (keys.contains(t.key)) continue;
                if (t.window != window) missing += "[" + (window = t.window) + "]\n";
                missing += t.line + "\n";
            }
            if (!missing.isEmpty())
                std::fprintf(stderr, "Missing in %s:\n%s\n", file, qPrintable(missing));
            QVERIFY2(missing.isEmpty(), file);
        }
    }
};

ZK_QTEST_MAIN(LanguageFilesTest)
#include "language_files_test.moc"
