/*
 * Looks up a start message's built-in wording for the stored language and puts the folder's path
 * in place of %1, reading no file or setting itself.
 */
#include "app/start_messages.h"

namespace zk::app {

QString startMessage(StartMessage which, int languageIndex, const QString& folder) {
    const bool english = languageIndex == 1;
    switch (which) {
        case StartMessage::FolderNotMade:
            return (english ? QStringLiteral("The folder %1 cannot be created.")
                            : QStringLiteral("Der Ordner %1 kann nicht angelegt werden."))
                .arg(folder);
        case StartMessage::FilesMissing:
            return (english ? QStringLiteral(
                                  "The help documents and language files are missing: the "
                                  "folder %1 does not exist. Reinstall with: sudo apt install "
                                  "--reinstall zelkor2")
                            : QStringLiteral(
                                  "Die Hilfedokumente und Sprachdateien fehlen: der Ordner %1 "
                                  "existiert nicht. Neu installieren mit: sudo apt install "
                                  "--reinstall zelkor2"))
                .arg(folder);
    }
    // Reached only when the value is neither of the two enumerators, for example one cast from an
    // integer; the caller then gets a null string and has no text to show.
    return {};
}

}  // namespace zk::app
