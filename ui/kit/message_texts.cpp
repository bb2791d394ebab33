#include "ui/kit/message_texts.h"

#include <QLabel>
#include <QWidget>

#include "ui/kit/hidden_texts.h"

namespace zk::ui {
namespace {

constexpr MessageText kTexts[] = {
    // recording and playback
    {"msgRecordingNotCreated", "Die Aufzeichnung kann nicht angelegt werden:\n%1"},
    {"msgRecordingNotWritten", "Die Aufzeichnung kann nicht geschrieben werden:\n%1"},
    {"msgRecordingNotRead", "Die Aufzeichnung kann nicht gelesen werden:\n%1"},
    {"msgRecordingEmpty",
     "Die gewählte Datei enthält keine Daten.\rSoll die Datei gelöscht werden?"},
    {"msgRecordingStalled",
     "Der Datenträger kommt mit der Aufzeichnung nicht nach, sie wurde beendet.\nAlle Zeilen "
     "bis hierher bleiben in %1 erhalten."},
    // the print preview's PDF file
    {"msgSavePdf", "Als PDF speichern"},
    {"msgPdfNotSaved", "Die PDF-Datei konnte nicht gespeichert werden:\n%1"},
    // screenshots
    {"msgFolderNotMade", "Der Ordner %1 kann nicht angelegt werden."},
    {"msgFileNotSaved", "Die Datei %1 kann nicht gespeichert werden: %2"},
    {"msgEmptyImage", "leeres Bild."},
    // the firmware update's file
    {"msgUpdateFileEmpty", "File ist leer!"},
    {"msgUpdateFileUnreadable", "File kann nicht gelesen werden!"},
    // the vehicle page
    {"msgVehicleDataNotSaved", "Die Fahrzeugdaten können nicht gespeichert werden:\n\n%1"},
    // the colour of the throttle potentiometer's status bar, for screen readers
    {"msgColourGreen", "grün"},
    {"msgColourRed", "rot"},
    // what screen readers say for a lamp that is lit or dark
    {"msgLampOn", "an"},
    {"msgLampOff", "aus"},
    // parts of texts formed while the program runs: the status header's software version
    // before a tester has told it, the singular of the cylinder count (the plural is Label62),
    // the KBytes sent by an update, the thermometer's status before the tester's
    {"msgNoSoftwareVersion", "Softwareversion?"},
    {"msgCylinder", "Zylinder"},
    {"msgKByte", "KByte"},
    {"msgKBytes", "KBytes"},
    {"msgNoSensor", "Kein Sensor"},
    // the oscilloscope's time axis when the tester names a timebase the program does not know
    {"msgTimebaseUnknown", "Zeitbasis"},
    // the unit in the corner of the vacuum charts
    {"msgVacuumUnit", "mBar"},
};

const MessageText* find(const char* name) {
    for (const MessageText& t : kTexts)
        if (qstrcmp(t.name, name) == 0) return &t;
    return nullptr;
}

}  // namespace

std::span<const MessageText> messageTexts() {
    return kTexts;
}

void addMessageTexts(QWidget* window) {
    for (const MessageText& t : kTexts) addHiddenText(window, t.name, QString::fromUtf8(t.german));
}

QString messageText(const QWidget* anywhere, const char* name) {
    for (const QWidget* w = anywhere ? anywhere->window() : nullptr; w;
         w = w->parentWidget() ? w->parentWidget()->window() : nullptr)
        if (const auto* label = w->findChild<QLabel*>(name, Qt::FindDirectChildrenOnly))
            return label->text();
    const MessageText* t = find(name);
    return t ? QString::fromUtf8(t->german) : QString();
}

zk::media::MediaErrorTexts mediaErrorTexts(const QWidget* anywhere) {
    return {messageText(anywhere, "msgFolderNotMade"), messageText(anywhere, "msgFileNotSaved"),
            messageText(anywhere, "msgEmptyImage")};
}

void tellPlain(QWidget* parent, QMessageBox::Icon icon, const QString& text) {
    QMessageBox box(icon, QStringLiteral("ZELKOR-II"), text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace zk::ui
