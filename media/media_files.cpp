/*
 * Builds the path for a new screenshot, picture or video and saves images to such a path.
 * prepareMediaFile makes the folder and names the file, saveJpeg fills it through a part file
 * beside it, and listFolderEntries hides those part files and clears out stale ones. Problems come
 * back as ready-worded texts, empty on success.
 */
#include "media/media_files.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <filesystem>
#include <system_error>

namespace zk::media {

QString subFolderName(MediaKind kind) {
    switch (kind) {
        case MediaKind::Screen:
            return QStringLiteral("Screen");
        case MediaKind::Picture:
            return QStringLiteral("Picture");
        case MediaKind::Video:
            return QStringLiteral("Video");
    }
    return {};
}

QString minuteName(const QDateTime& when) {
    return when.toString(QStringLiteral("yyyy-MM-dd-HH-mm"));
}

MediaTarget prepareMediaFile(const QString& vehicleFolder, MediaKind kind, const QDateTime& when,
                             const MediaErrorTexts& texts) {
    const QString folder = vehicleFolder + QLatin1Char('/') + subFolderName(kind);
    // mkpath also makes missing parents, so the vehicle folder itself need not exist yet.
    if (!QDir(folder).exists() && !QDir().mkpath(folder))
        return {{}, QString(texts.folderNotMade).arg(QDir::toNativeSeparators(folder))};
    const QString extension =
        kind == MediaKind::Video ? QStringLiteral(".avi") : QStringLiteral(".jpg");
    return {folder + QLatin1Char('/') + minuteName(when) + extension, {}};
}

QString saveJpeg(const QImage& image, const QString& path, const MediaErrorTexts& texts) {
    // One arg() call for both: a '%' in the path is never taken for a placeholder.
    const auto failed = [&](const QString& why) {
        return QString(texts.fileNotSaved).arg(QDir::toNativeSeparators(path), why);
    };
    if (image.isNull()) return failed(texts.emptyImage);
    // Written beside its name, put on the disk, then renamed onto it: a crash or a full disk
    // leaves the older picture, never a torn one; whatever fails, the part file goes again.
    QFile part(path + QLatin1String(kPartSuffix));
    // The reason comes in as text already taken, because close() and remove() can reset the file's
    // own error state.
    const auto discard = [&](const QString& why) {
        part.close();
        part.remove();
        return failed(why);
    };
    if (!part.open(QIODevice::WriteOnly | QIODevice::Truncate)) return failed(part.errorString());
    QImageWriter writer(&part, "jpeg");
    writer.setQuality(90);
    if (!writer.write(image.convertToFormat(QImage::Format_RGB888)))
        return discard(writer.errorString());
    // flush() hands Qt's buffer to the system, then fdatasync() waits for the disk; the other way
    // round the last bytes could miss the sync.
    if (!part.flush() || ::fdatasync(part.handle()) != 0) return discard(part.errorString());
    part.close();
    std::error_code error;
    // Unlike QFile::rename, this replaces an existing target, as a second picture in the same
    // minute needs.
    std::filesystem::rename(QFile::encodeName(part.fileName()).toStdString(),
                            QFile::encodeName(path).toStdString(), error);
    if (error) return discard(QString::fromStdString(error.message()));
    return {};
}

QStringList listFolderEntries(const QString& folder, const QDateTime& now) {
    QDir dir(folder);
    if (!dir.exists()) return {};
    QStringList names;
    const QFileInfoList entries = dir.entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo& entry : entries) {
        // A folder or link with this suffix is not a part file and is listed like the rest.
        if (!entry.fileName().endsWith(QLatin1String(kPartSuffix)) || !entry.isFile() ||
            entry.isSymLink()) {
            names.append(entry.fileName());
            continue;
        }
        // At exactly 86400 seconds the file stays, at 86401 it goes; a modification time in the
        // future gives a negative age and stays too.
        if (entry.lastModified().secsTo(now) > kStalePartSeconds)
            QFile::remove(entry.absoluteFilePath());
    }
    return names;
}

}  // namespace zk::media
