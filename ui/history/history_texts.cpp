/*
 * Holds the German wording of the history feature under fixed names and looks it up at run time.
 * addHistoryTexts turns the table into hidden labels of the window, where a translation can
 * replace their text. historyText then searches those labels by object name, going up from any
 * widget, and falls back to the table when no label is found, so a text is available even before
 * the labels exist or without a window.
 */
#include "ui/history/history_texts.h"

#include <QLabel>
#include <QWidget>

#include "ui/kit/hidden_texts.h"

namespace zk::ui::history {
namespace {

// The name is both the label's object name and the key callers pass to historyText, so renaming an
// entry means changing its callers as well. Placeholders belong to the arg calls: "%1 gemerkt um
// %2" needs two values, "Seite %1 von %2" the page and the page count. A translation has to keep
// them.
constexpr HistoryText kTexts[] = {
    // what was kept, and why nothing was
    {"histKeptAt", "%1 gemerkt um %2"},
    {"histNothingToKeep", "Es wird noch kein Messwert angezeigt; nichts wurde gemerkt."},
    {"histFolderMissing",
     "Der Fahrzeugordner %1 ist nicht mehr vorhanden; nichts wurde gemerkt.\nBitte das "
     "Fahrzeug neu wählen."},
    {"histNotKept",
     "Das Fahrzeugprotokoll kann nicht geschrieben werden; nichts wurde "
     "gemerkt:\n%1"},
    {"histJournalUnreadable", "Das Fahrzeugprotokoll kann nicht gelesen werden:\n%1"},
    {"histJournalDamaged",
     "Das Fahrzeugprotokoll enthält %1 beschädigte Zeilen; sie werden übergangen."},
    {"histNoVisit", "Für dieses Fahrzeug ist noch nichts gemerkt."},
    {"histReportNotSaved", "Der Bericht kann nicht gespeichert werden:\n%1"},
    {"histPicturesUnreadable", "Diese Bilder können nicht gelesen werden:\n%1"},
    {"histNoLiveData",
     "Nicht gemerkt: es kommen keine aktuellen Messwerte vom Tester (nicht verbunden oder "
     "Wiedergabe)."},
    {"histReportAnonymous",
     "Es ist kein Fahrzeug gewählt. Der Bericht wird anonym, ohne Fahrzeugdaten, und zeigt nur den "
     "letzten Besuch unter \"other\" ab dem letzten \"Vorher\".\nBericht trotzdem erstellen?"},
    {"histNotesTitle", "Bericht"},
    {"histNotesHint",
     "Alle Angaben sind freiwillig; sie werden für das nächste Mal bei diesem Fahrzeug gemerkt."},
    {"histNotesOk", "Bericht erstellen"},
    {"histNotesCancel", "Abbrechen"},
    // the chart and the page
    {"histBefore", "Vorher"},
    {"histAfter", "Nachher"},
    {"histPrevious", "Letzter Besuch"},
    {"histChannel", "Kanal %1"},
    {"histMbar", "mbar"},
    {"histRpm", "Drehzahl"},
    {"histRpmUnit", "U/min"},
    {"histReference", "Bezug: Kanal %1"},
    {"histReferenceMiddle", "Bezug: Mitte der aktiven Kanäle"},
    {"histToleranceCaption", "Toleranz"},
    {"histTolerance", "Toleranz ±%1 mbar"},
    {"histToleranceMet", "eingehalten"},
    {"histToleranceMissed", "nicht eingehalten"},
    {"histNotKeptYet", "nicht gemerkt"},
    {"histAutomatic", "(bei READY! gemerkt)"},
    {"histAgainst", "gegen"},
    // the report
    {"histReportTitle", "Werkstattbericht"},
    {"histDate", "Datum"},
    {"histVehicle", "Fahrzeug"},
    {"histModel", "Modell"},
    {"histVin", "VIN"},
    {"histYear", "Baujahr"},
    {"histColour", "Farbe"},
    {"histOwner", "Name"},
    {"histPlate", "Kennzeichen"},
    {"histNoVehicle", "kein Fahrzeug gewählt"},
    {"histSynchronisation", "Synchronisation der Drosselklappen"},
    {"histDeviation", "Abweichung"},
    {"histPeak", "Unterdruck"},
    {"histInactive", "aus"},
    {"histFaults", "Fehlerspeicher"},
    {"histMotronicRead", "Motronic Fehlercodes gelesen"},
    {"histMotronicClear", "Motronic Fehlerspeicher gelöscht"},
    {"histAbsRead", "ABS Fehlercodes gelesen"},
    {"histAbsClear", "ABS Fehlerspeicher gelöscht"},
    {"histNoLines", "keine Einträge"},
    {"histReadings", "Messwerte"},
    {"histVoltmeter", "Voltmeter"},
    {"histThermometer", "Temperatur"},
    {"histDwellAngle", "Schließwinkel"},
    {"histDwellPercent", "Schließwinkel in %"},
    {"histBrakeFluid", "Bremsflüssigkeit"},
    {"histPictures", "Bilder"},
    {"histPictureUnreadable", "Bild nicht lesbar:\n%1"},
    {"histPage", "Seite %1 von %2"},
    {"histVisitDate", "Besuch"},
    {"histReferenceCaption", "Bezug"},
    {"histMiddle", "Mitte der aktiven Kanäle"},
    {"histDecimal", ","},
    {"histBrakeFluidScale", "%1 von 100"},
    {"histNotes", "Arbeiten"},
    {"histOdometer", "Kilometerstand"},
    {"histWorkDone", "Ausgeführte Arbeiten"},
    {"histRemark", "Bemerkung"},
    {"histSignatureDate", "Ort, Datum"},
    {"histSignature", "Unterschrift"},
};

}  // namespace

// The span points at the static table, so it stays valid for the whole run of the program.
std::span<const HistoryText> historyTexts() {
    return kTexts;
}

// Call this once the window exists and before texts are expected in another language; until then
// historyText answers in German.
void addHistoryTexts(QWidget* window) {
    for (const HistoryText& t : kTexts)
        zk::ui::addHiddenText(window, t.name, QString::fromUtf8(t.german));
}

QString historyText(const QWidget* anywhere, const char* name) {
    // Starts at the widget's own window and climbs to the window of that window's parent, and so
    // on. A dialog opened over the main window has no such labels itself, so the second step finds
    // them. The search looks at direct children only, which is why the labels must hang directly
    // on the window.
    for (const QWidget* w = anywhere ? anywhere->window() : nullptr; w;
         w = w->parentWidget() ? w->parentWidget()->window() : nullptr)
        if (const auto* label = w->findChild<QLabel*>(name, Qt::FindDirectChildrenOnly))
            return label->text();
    // Reached with a null widget or when no window on the way has the label. A name that is not in
    // the table gives an empty string.
    for (const HistoryText& t : kTexts)
        if (qstrcmp(t.name, name) == 0) return QString::fromUtf8(t.german);
    return {};
}

}  // namespace zk::ui::history
