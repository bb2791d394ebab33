/*
 * Keeps one table of text names and German defaults that fills the hidden labels and also serves
 * as fallback when no label is found.
 */
#include "ui/remote/remote_texts.h"

#include <QLabel>

#include "ui/kit/hidden_texts.h"

namespace zk::ui {
namespace {

struct RemoteText {
    const char* name;
    const char* german;  // UTF-8
};

// Callers look the texts up by these names and fill %1 and %2 with arg(), so names and
// placeholders have to stay in step with them.
constexpr RemoteText kTexts[] = {
    {"msgRemoteTitle", "Fernanzeige"},
    {"msgRemoteHint",
     "Den Code mit dem Telefon scannen oder die Adresse im Browser öffnen. Telefon und PC "
     "müssen im selben Netz sein. Die Seite zeigt nur an; sie kann nichts verstellen."},
    {"msgRemoteOthers", "Weitere Adressen dieses PCs:"},
    {"msgRemoteViewers", "Zuschauer: %1 von 8"},
    {"msgRemoteOff", "Fernanzeige aus"},
    {"msgRemoteHelp", "Hilfe"},
    {"msgRemotePortBusy", "Die Fernanzeige kann den Port %1 nicht öffnen:\n%2"},
    {"msgRemoteBadAddress", "Die Fernanzeige kann nicht starten: \"%1\" ist keine Adresse."},
};

}  // namespace

void addRemoteTexts(QWidget* sheet) {
    for (const RemoteText& t : kTexts) addHiddenText(sheet, t.name, QString::fromUtf8(t.german));
}

// A label that is found wins even if its text is empty. The table is searched only without a
// window or label, and an unknown name gives an empty string.
QString remoteText(const QWidget* mainWindow, const char* name) {
    if (mainWindow)
        if (const auto* label = mainWindow->findChild<QLabel*>(name)) return label->text();
    for (const RemoteText& t : kTexts)
        if (qstrcmp(t.name, name) == 0) return QString::fromUtf8(t.german);
    return {};
}

}  // namespace zk::ui
