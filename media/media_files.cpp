#include "media/media_files.h"

#include <QDir>
#include <QImageWriter>
#include <QSaveFile>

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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return failed(file.errorString());
    QImageWriter writer(&file, "jpeg");
    writer.setQuality(90);
    if (!writer.write(image.convertToFormat(QImage::Format_RGB888))) {
        file.cancelWriting();
        return failed(writer.errorString());
    }
    if (!file.commit()) return failed(file.errorString());
    return {};
}

QStringList listFolderEntries(const QString& folder) {
    QDir dir(folder);
    if (!dir.exists()) return {};
    return dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDir::Unsorted);
}

}  // namespace zk::media
