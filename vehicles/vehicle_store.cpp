#include "vehicles/vehicle_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <vector>

#include "vehicles/folder_order.h"

namespace zk::vehicles {

bool isPlainFolderName(const QString& name) {
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') &&
           !name.contains(u'\\') && !name.contains(QChar(0));
}

FolderStore::FolderStore(QString vehiclesFolder, SubFolderReader readSubFolders)
    : root_(std::move(vehiclesFolder)),
      read_sub_folders_(readSubFolders ? std::move(readSubFolders) : zk::vehicles::readSubFolders) {
    while (root_.size() > 1 && (root_.endsWith(u'/') || root_.endsWith(QDir::separator())))
        root_.chop(1);
}

QString FolderStore::folderPath(const QString& folder) const {
    return root_ + QDir::separator() + folder;
}

namespace {
bool readableFolder(const QString& path) {
    const QFileInfo info(path);
    return info.isDir() && info.isReadable() && info.isExecutable();
}
// The sub-folders the program fills itself and nobody else: "Report" with the workshop reports
// (owner, registration and VIN in every one) and the report notes. Their regular files go (links
// as links, never followed), then the folder when it is empty.
void removeMadeFolders(const QString& vehicleFolder) {
    for (const char* name : {"Report"}) {
        const QString made = QDir(vehicleFolder).filePath(QString::fromLatin1(name));
        const QFileInfo info(made);
        if (info.isSymLink() || info.isJunction()) {
            QFile::remove(made);
            continue;
        }
        if (!info.isDir()) continue;
        const auto entries = QDir(made).entryInfoList(QDir::Files | QDir::System | QDir::Hidden |
                                                      QDir::NoDotAndDotDot);
        for (const QFileInfo& e : entries) QFile::remove(e.absoluteFilePath());
        QDir().rmdir(made);
    }
}

}  // namespace

namespace {
// The first `most` bytes of a regular file. The kind is checked before and after the open, and
// the open never waits: a FIFO named like the record (which would wait for a writer) or a device
// is refused at once instead of freezing the window.
std::optional<QByteArray> readRegularFile(const QString& path, qint64 most) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    QFile file;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    return file.read(most);
}
}  // namespace

std::optional<QStringList> readSubFolders(const QString& folder) {
    if (!readableFolder(folder)) return std::nullopt;
    return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
}

FolderListing FolderStore::listFolders() const {
    FolderListing out;
    std::optional<QStringList> names = read_sub_folders_(root_);
    out.listed = names.has_value();
    if (!out.listed) return out;
    out.names = std::move(*names);
    sortFolders(out.names);
    return out;
}

std::optional<VehicleRecord> FolderStore::readRecord(const QString& folder) const {
    if (!isPlainFolderName(folder)) return std::nullopt;
    // Never more than the limit and one byte: a huge file costs no more than a normal one.
    const std::optional<QByteArray> bytes = readRegularFile(
        folderPath(folder) + QDir::separator() + kRecordFileName, kMaxRecordBytes + 1);
    if (!bytes) return std::nullopt;
    if (bytes->size() > kMaxRecordBytes) {
        VehicleRecord damaged;
        damaged.damaged = true;
        return damaged;
    }
    return parseRecord(*bytes);
}

bool FolderStore::writeRecord(const QString& folder, const VehicleRecord& record) {
    if (!isPlainFolderName(folder)) return false;
    // Written beside the old file and renamed over it only when complete and flushed to disk:
    // a crash or a full disk leaves the old record, never a torn one.
    QSaveFile file(folderPath(folder) + QDir::separator() + kRecordFileName);
    if (!file.open(QIODevice::WriteOnly)) return false;
    const QByteArray bytes = formatRecord(record);
    if (bytes.size() > kMaxRecordBytes) {  // it could never be read back
        file.cancelWriting();
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

NumberSearch FolderStore::GET_NUMBER() const {
    NumberSearch out;
    // One listing instead of 1999 look-ups; only folders take a number. A vehicles folder that
    // is missing holds no numbers (making the new folder then fails).
    const std::optional<QStringList> names = read_sub_folders_(root_);
    if (!names && QFileInfo::exists(root_)) {
        out.error = true;
        return out;
    }
    std::vector<bool> taken(kLastNumber + 1, false);
    for (const QString& name : names.value_or(QStringList())) {
        bool ok = false;
        const int n = name.toInt(&ok);
        if (ok && n >= 1 && n <= kLastNumber && name == QString::number(n)) taken[size_t(n)] = true;
    }
    for (int n = 1; n <= kLastNumber; ++n)
        if (!taken[size_t(n)]) {
            out.number = n;
            return out;
        }
    return out;
}

bool FolderStore::GET_PATH(int number) const {
    return QDir().mkdir(folderPath(QString::number(number)));
}

NewFolder FolderStore::createVehicleFolder() {
    NewFolder out;
    const NumberSearch found = GET_NUMBER();
    if (found.error) {
        out.error = kNumberError;
        return out;
    }
    if (found.number == 0) return out;
    if (!GET_PATH(found.number)) {
        out.error = kPathError;
        return out;
    }
    out.name = QString::number(found.number);
    return out;
}

bool FolderStore::deleteVehicle(const QString& folder) {
    if (!isPlainFolderName(folder)) return false;
    const QString path = folderPath(folder);
    const QFileInfo linked(path);
    if (linked.isSymLink() || linked.isJunction()) {
        // What a link points to lies outside the vehicles folder and is never touched: the
        // vehicle goes with its link.
        if (!QFile::remove(path)) QDir().rmdir(path);
        return true;
    }
    const bool listed = readableFolder(path);
    if (listed) {
        removeMadeFolders(path);
        QDir dir(path);
        // Files only: sub-folders (the media) and read-only files stay. Links are removed as
        // links, never followed.
        const auto entries = dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot |
                                               QDir::Hidden | QDir::System);
        for (const QFileInfo& e : entries) {
            if (e.isDir() && !e.isSymLink()) continue;
            if (!e.isSymLink() && !e.isWritable()) continue;
            QFile::remove(e.absoluteFilePath());
        }
    }
    QDir().rmdir(path);
    return listed;
}

}  // namespace zk::vehicles
