#include "history/journal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace zk::history {
namespace {

bool syncToDisk(QFile& file) {
    if (!file.flush()) return false;
#ifdef _WIN32
    return _commit(file.handle()) == 0;
#else
    return ::fsync(file.handle()) == 0;
#endif
}

bool endsTorn(QFile& file) {
    const qint64 size = file.size();
    if (size == 0 || !file.seek(size - 1)) return false;
    char last = 0;
    return file.read(&last, 1) == 1 && last != '\n';
}

}  // namespace

QString journalPath(const QString& vehicleFolder) {
    return QDir(vehicleFolder).filePath(QString::fromLatin1(kJournalFileName));
}

AppendResult appendEntry(const QString& vehicleFolder, const Entry& entry) {
    if (vehicleFolder.isEmpty() || !QFileInfo(vehicleFolder).isDir())
        return {AppendError::FolderMissing, QDir::toNativeSeparators(vehicleFolder)};
    QFile file(journalPath(vehicleFolder));
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return {AppendError::NotOpened, file.errorString()};
    const qint64 before = file.size();
    QByteArray line = formatLine(entry);
    if (endsTorn(file)) line.prepend("\r\n");
    if (!file.seek(before) || file.write(line) != line.size() || !syncToDisk(file)) {
        const QString why = file.errorString();
        file.resize(before);
        return {AppendError::NotWritten, why};
    }
    return {};
}

JournalContents parseJournal(QByteArrayView bytes) {
    JournalContents contents;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0) end = bytes.size();
        const QByteArrayView line = bytes.sliced(start, end - start).trimmed();
        if (!line.isEmpty()) {
            if (auto e = parseLine(line))
                contents.entries.push_back(std::move(*e));
            else
                ++contents.skippedLines;
        }
        start = end + 1;
    }
    return contents;
}

JournalContents readJournal(const QString& vehicleFolder, qint64 readLimit) {
    QFile file(journalPath(vehicleFolder));
    if (!file.exists()) return {};
    JournalContents failed;
    failed.unreadable = true;
    if (!file.open(QIODevice::ReadOnly)) {
        failed.detail = file.errorString();
        return failed;
    }
    const qint64 size = file.size();
    const bool fromEnd = size > readLimit;
    if (fromEnd && !file.seek(size - readLimit)) {
        failed.detail = file.errorString();
        return failed;
    }
    QByteArray bytes = file.read(fromEnd ? readLimit : size);
    if (bytes.isNull() && file.error() != QFileDevice::NoError) {
        failed.detail = file.errorString();
        return failed;
    }
    QByteArrayView view(bytes);
    if (fromEnd) {
        // The cut lands inside a line: start after its end.
        const qsizetype firstEnd = view.indexOf('\n');
        view = firstEnd < 0 ? QByteArrayView() : view.sliced(firstEnd + 1);
    }
    JournalContents contents = parseJournal(view);
    contents.readFromEnd = fromEnd;
    return contents;
}

}  // namespace zk::history
