/*
 * Holds the guide's German texts and builds the longer messages from them. addGuideTexts() places
 * the table's entries in a window as hidden texts, and guideText() later finds a text by name,
 * preferring a label in a window over the table. The functions for layout and file faults pick a
 * name by the kind of fault, fetch its words through guideText() and fill in the numbers, so their
 * messages follow the window's wording too.
 */
#include "ui/guide/guide_texts.h"

#include <QLabel>
#include <QStringList>
#include <QWidget>

#include "ui/kit/hidden_texts.h"

namespace zk::ui::guide {
namespace {

// The names are the lookup keys used as literals elsewhere, so renaming one here alone makes
// guideText() return an empty string for it. The places %1 to %3 are filled by the callers and
// must keep their meaning in any new wording.
constexpr GuideText kTexts[] = {
    {"msgGuideTitle", "Führung: Synchronisieren Schraube für Schraube"},
    {"msgGuideScrew", "Schraube %1 (Zylinder %2 gegen %3)"},
    {"msgGuideDifference", "%1 mbar – %2"},
    {"msgGuideLower", "Differenz senken"},
    {"msgGuideHold", "halten"},
    {"msgGuideRaise", "Differenz anheben"},
    {"msgGuideTolerance", "Toleranz ±%1 mbar bei %2 U/min"},
    {"msgGuideScrewSet", "eingestellt"},
    {"msgGuideBack", "Zurück zu Schraube %1: sie ist wieder aus der Toleranz."},
    {"msgGuideMeasurableAgain", "Schraube %1 ist wieder messbar: bitte neu einstellen."},
    {"msgGuideDone", "Fertig: alle Schrauben liegen in der Toleranz."},
    {"msgGuideDoneUnmeasured",
     "Fertig: alle messbaren Schrauben liegen in der Toleranz. Nicht gemessen: %1."},
    {"msgGuideBeforeKept", "Der Zustand beim Start der Führung ist als „Vorher“ gemerkt."},
    {"msgGuideWaiting", "Wartet: kein Kanal aktiv."},
    {"msgGuideNotMeasurable", "Schraube %1 nicht messbar (Kanal %2 aus)"},
    {"msgGuideNothingMeasurable", "Keine Schraube messbar: die nötigen Kanäle sind aus."},
    {"msgGuideHelp", "Hilfe"},
    {"msgGuideLayout", "Schraubenanordnung"},
    {"msgGuidePresetTwo", "Zwei Zylinder: Schraube A (1 gegen 2)"},
    {"msgGuidePresetBypass", "%1 Zylinder, Bypass-Schraube an jedem außer Bezugszylinder %2"},
    {"msgGuidePresetLinked",
     "Vier Zylinder gekoppelt: A (1 gegen 2), B (3 gegen 4), C (1+2 gegen 3+4)"},
    {"msgGuidePresetCustom", "benutzerdefiniert"},
    {"msgGuideLastUsed", "zuletzt benutzt"},
    {"msgGuideLayoutDamaged",
     "Die Schraubenanordnung dieses Fahrzeugs ist beschädigt und wurde nicht geladen (%1). Bitte "
     "die Anordnung neu wählen."},
    {"msgGuidePresetNone", "keine"},
    {"msgGuideReference", "Bezugszylinder"},
    {"msgGuideScrewName", "Schraube"},
    {"msgGuideCylinders", "Zylinder"},
    {"msgGuideAgainst", "gegen"},
    {"msgGuideChoose", "Bitte die Schraubenanordnung des Motors wählen."},
    {"msgGuideNoLayout",
     "Für dieses Fahrzeug ist keine Schraubenanordnung gespeichert: bitte hier wählen oder in "
     "den Fahrzeugdaten festlegen."},
    {"msgGuideLayoutNotSaved", "Die Schraubenanordnung wurde nicht gespeichert: %1"},
    {"msgGuideFaultNoScrews", "keine Schraube angegeben"},
    {"msgGuideFaultTooMany", "mehr als 8 Schrauben"},
    {"msgGuideFaultName", "Schraube %1: Name leer, zu lang oder mit Steuerzeichen"},
    {"msgGuideFaultDuplicate", "Schraube %1: Name doppelt"},
    {"msgGuideFaultEmptySide", "Schraube %1: eine Seite ohne Zylinder"},
    {"msgGuideFaultOverlap", "Schraube %1: ein Zylinder auf beiden Seiten"},
    {"msgGuideFaultCylinder", "Schraube %1: Zylinder müssen 1 bis 4 sein"},
    {"msgGuideFileFault", "Datei %1: %2"},
    {"msgGuideFileMissing", "fehlt"},
    {"msgGuideFileNotAFile", "keine gewöhnliche Datei"},
    {"msgGuideFileNotReadable", "nicht lesbar"},
    {"msgGuideFileTooLarge", "zu groß"},
    {"msgGuideFileNotJson", "kein gültiges JSON"},
    {"msgGuideFileWrongShape", "Wert der falschen Art"},
    {"msgGuideFileUnknownKey", "unbekannter Schlüssel"},
    {"msgGuideFileUnknownVersion", "unbekannte Version"},
    {"msgGuideFileUnknownPreset", "unbekannte Vorgabe"},
};

}  // namespace

// The table has static storage, so the span stays valid for the whole program.
std::span<const GuideText> guideTexts() {
    return kTexts;
}

void addGuideTexts(QWidget* window) {
    // The table's bytes are taken as UTF-8, which the umlauts, quotation marks and dashes in it
    // need.
    for (const GuideText& t : kTexts)
        zk::ui::addHiddenText(window, t.name, QString::fromUtf8(t.german));
}

QString guideText(const QWidget* anywhere, const char* name) {
    // Climbs from window to window: a widget in a dialog is looked up in the dialog first, then in
    // the window owning the dialog's parent, and so on. Only direct children of a window count, so
    // a label of the same name deeper in a page is not taken. A null `anywhere` skips the search.
    for (const QWidget* w = anywhere ? anywhere->window() : nullptr; w;
         w = w->parentWidget() ? w->parentWidget()->window() : nullptr)
        if (const auto* label = w->findChild<QLabel*>(name, Qt::FindDirectChildrenOnly))
            return label->text();
    // Reached when no window on the way has the label, for instance before addGuideTexts() has
    // run.
    for (const GuideText& t : kTexts)
        if (qstrcmp(t.name, name) == 0) return QString::fromUtf8(t.german);
    return {};
}

// Cylinders 1 and 2 give "1+2", a single one just "1", and an empty set an empty string.
QString cylindersText(zk::guide::CylinderSet cylinders) {
    QStringList parts;
    for (int c : cylinders.list()) parts << QString::number(c);
    return parts.join('+');
}

QString layoutFaultText(const QWidget* anywhere, const zk::guide::LayoutCheck& check) {
    using zk::guide::LayoutFault;
    // The index counts from 0, the message from 1: index 0 reads "Schraube 1". A number works even
    // where the name is the fault, being empty or used twice.
    const auto screw = [&](const char* key) {
        return guideText(anywhere, key).arg(check.screw + 1);
    };
    // With no default branch, a compiler can warn when a new fault is left without words.
    switch (check.fault) {
        case LayoutFault::None:
            return {};
        case LayoutFault::NoScrews:
            return guideText(anywhere, "msgGuideFaultNoScrews");
        case LayoutFault::TooManyScrews:
            return guideText(anywhere, "msgGuideFaultTooMany");
        case LayoutFault::BadName:
            return screw("msgGuideFaultName");
        case LayoutFault::DuplicateName:
            return screw("msgGuideFaultDuplicate");
        case LayoutFault::EmptySide:
            return screw("msgGuideFaultEmptySide");
        case LayoutFault::OverlapSides:
            return screw("msgGuideFaultOverlap");
    }
    return {};
}

namespace {
// The text naming what is wrong with a layout file; null where the fault has words of its own.
const char* readFaultKey(zk::guide::ReadFault fault) {
    using zk::guide::ReadFault;
    switch (fault) {
        case ReadFault::Missing:
            return "msgGuideFileMissing";
        case ReadFault::NotAFile:
            return "msgGuideFileNotAFile";
        case ReadFault::NotReadable:
            return "msgGuideFileNotReadable";
        case ReadFault::TooLarge:
            return "msgGuideFileTooLarge";
        case ReadFault::NotJson:
            return "msgGuideFileNotJson";
        case ReadFault::WrongShape:
            return "msgGuideFileWrongShape";
        case ReadFault::UnknownKey:
            return "msgGuideFileUnknownKey";
        case ReadFault::UnknownVersion:
            return "msgGuideFileUnknownVersion";
        case ReadFault::UnknownPreset:
            return "msgGuideFileUnknownPreset";
        // For BadCylinder and BadLayout readFaultText() forms the words itself, as they need a
        // screw number or the result of the layout check.
        case ReadFault::None:
        case ReadFault::BadCylinder:
        case ReadFault::BadLayout:
            return nullptr;
    }
    return nullptr;
}
}  // namespace

// Builds "file: what: detail (#screw)" and leaves out the parts that are not there. An unknown key
// "foo" in the screw with index 2 gives "unbekannter Schlüssel: foo (#3)" after the file name.
QString readFaultText(const QWidget* anywhere, const zk::guide::LayoutRead& read) {
    const char* key = readFaultKey(read.fault);
    QString what = key ? guideText(anywhere, key) : QString();
    if (read.fault == zk::guide::ReadFault::BadLayout)
        what = layoutFaultText(anywhere, read.check);
    else if (read.fault == zk::guide::ReadFault::BadCylinder)
        what = guideText(anywhere, "msgGuideFaultCylinder").arg(read.screw + 1);
    if (!read.detail.empty()) what += ": " + QString::fromStdString(read.detail);
    // A negative index means that no screw is named. The two excluded faults do not get the
    // suffix, because their own words already give the screw where there is one.
    if (read.screw >= 0 && read.fault != zk::guide::ReadFault::BadLayout &&
        read.fault != zk::guide::ReadFault::BadCylinder)
        what += QStringLiteral(" (#%1)").arg(read.screw + 1);
    // Both places are filled in one call, so a "%1" or "%2" inside the detail stays as it is.
    return guideText(anywhere, "msgGuideFileFault")
        .arg(QString::fromLatin1(zk::guide::kLayoutFileName), what);
}

}  // namespace zk::ui::guide
