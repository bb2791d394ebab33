/*
 * Turns a document name into a PDF path in the Help folder, either as formed or as found on disk,
 * and hands files to the desktop.
 */
#include "ui/kit/help_documents.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

namespace zk::ui {

QString HelpDocuments::pathFor(const QString& name, bool withSuffix) const {
    return app_folder_ + "/Help/" + name + (withSuffix ? suffix_ : QString()) + ".pdf";
}

QString HelpDocuments::find(const QString& name, bool withSuffix) const {
    const QString wanted = name + (withSuffix ? suffix_ : QString()) + ".pdf";
    // A name with a path separator never leaves the Help folder.
    if (wanted.contains('/') || wanted.contains('\\')) return {};
    QDir dir(app_folder_ + "/Help");
    if (!dir.exists()) return {};
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Readable)) {
        // ABS without suffix looks for ABS.pdf and also accepts abs.PDF; the returned path keeps
        // the spelling on disk.
        if (entry.compare(wanted, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    }
    return {};
}

void openFile(const QString& path) {
    if (path.isEmpty()) return;
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace zk::ui
