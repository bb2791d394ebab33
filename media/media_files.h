#pragma once
// Where media files go: CurrentVehicleFolder + "/Screen", "/Picture" or "/Video", named by the
// local minute they were taken ("yyyy-mm-dd-hh-nn"), so a second file in the same minute replaces
// the first. The sub-folder is made just before the first file of its kind is written.
#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>

namespace zk::media {

enum class MediaKind { Screen, Picture, Video };

// "Screen", "Picture" or "Video".
QString subFolderName(MediaKind kind);
// "2009-03-17-14-05" for 14:05 on 17 March 2009 (hours 0 to 23, no seconds).
QString minuteName(const QDateTime& when);

// The wording of the errors, from the hidden labels of the window that tells them; the defaults
// are the German texts. %1 is the folder or file, %2 what went wrong.
struct MediaErrorTexts {
    QString folderNotMade = QStringLiteral("Der Ordner %1 kann nicht angelegt werden.");
    QString fileNotSaved = QStringLiteral("Die Datei %1 kann nicht gespeichert werden: %2");
    QString emptyImage = QStringLiteral("leeres Bild.");
};

struct MediaTarget {
    QString path;   // the file to write; empty when the sub-folder could not be made
    QString error;  // why not
};

// The file for a new screenshot, picture or video; makes the sub-folder when it is missing.
MediaTarget prepareMediaFile(const QString& vehicleFolder, MediaKind kind, const QDateTime& when,
                             const MediaErrorTexts& texts = {});

// Writes the image as a 24-bit JPEG of quality 90. The file is replaced only when the new one is
// complete and on the disk; after a failure nothing of the new one is left. Returns the error
// text, empty on success.
QString saveJpeg(const QImage& image, const QString& path, const MediaErrorTexts& texts = {});

// The name a picture is written under until it is complete: "name.jpg.part".
inline constexpr char kPartSuffix[] = ".part";
// A part file this old was left by a crash while saving; younger ones may still be written.
inline constexpr qint64 kStalePartSeconds = 24 * 60 * 60;

// ListFiles: every entry of the folder (files, sub-folders, hidden and system entries) except
// "." and "..", in the order the file system gives them. Empty when the folder does not exist.
// Part files of pictures not yet finished are not listed; those older than kStalePartSeconds
// (at `now`) are removed.
QStringList listFolderEntries(const QString& folder,
                              const QDateTime& now = QDateTime::currentDateTimeUtc());

}  // namespace zk::media
