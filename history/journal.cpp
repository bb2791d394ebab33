/*
 * Adds entries as lines at the end of a journal file and reads them back, either whole or just the
 * part that has grown. An append measures the file, ends a torn last line, writes and syncs, and
 * returns the file to the measured size when that fails. JournalReader::read() compares the opened
 * file with the identity, end offset and tail bytes left by the reading before, then hands over to
 * readWhole() or readAppended(). Both parse with parseJournal() and use noteEnd() to record how
 * far they got, which the next read() depends on.
 */
#include "history/journal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace zk::history {
namespace {

#ifndef _WIN32

QString systemWords(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// An open journal: closed (and so unlocked) when it goes out of scope.
class JournalFile {
  public:
    JournalFile() = default;
    JournalFile(const JournalFile&) = delete;
    JournalFile& operator=(const JournalFile&) = delete;
    ~JournalFile() {
        if (fd_ >= 0) ::close(fd_);
    }

    // Only a regular file is opened: never through a symbolic link (it could lead out of the
    // vehicle folder), and never waiting for a pipe's other end (the window would freeze).
    bool open(const QString& path, int flags) {
        const QByteArray name = QFile::encodeName(path);
        fd_ = ::open(name.constData(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
        if (fd_ < 0) {
            // With O_NOFOLLOW a link as the last part of the path fails with ELOOP, so it gets the
            // same words as a pipe does below.
            why_ = errno == ELOOP ? kNotAFile : systemWords(errno);
            return false;
        }
        // The check asks the open descriptor and not the path, so it judges the very file that
        // will be used, even if the name is changed meanwhile.
        struct stat st {};
        if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
            why_ = kNotAFile;
            return false;
        }
        // O_NONBLOCK was needed for the open alone. F_SETFL replaces the whole set of status
        // flags, so the present ones are read first; otherwise O_APPEND would be lost.
        const int mode = ::fcntl(fd_, F_GETFL);
        if (mode != -1) ::fcntl(fd_, F_SETFL, mode & ~O_NONBLOCK);
        return true;
    }

    // Another program appending to the same journal waits until this entry is complete. A file
    // system without locks (some network shares) still gets whole lines from O_APPEND.
    void lock() {
        // Start and length stay zero, which from SEEK_SET means the whole file, however far it
        // grows. A signal restarts the wait; any other error ends the loop and the append goes on
        // without a lock.
        struct flock l {};
        l.l_type = F_WRLCK;
        l.l_whence = SEEK_SET;
        while (::fcntl(fd_, F_SETLKW, &l) == -1 && errno == EINTR) {
        }
    }

    // Gives -1 when the size cannot be had; appendEntry() then writes nothing.
    qint64 size() const {
        struct stat st {};
        return ::fstat(fd_, &st) == 0 ? qint64(st.st_size) : -1;
    }

    // Reads the last byte, for a size of 120 the one at offset 119, which is why appendEntry()
    // opens for reading too. An empty file, or a byte that cannot be read, counts as not torn.
    bool endsTorn(qint64 size) const {
        char last = '\n';
        return size > 0 && ::pread(fd_, &last, 1, off_t(size - 1)) == 1 && last != '\n';
    }

    // The whole line in one write, so it lands at the end whoever else appends.
    bool appendAll(const QByteArray& line) {
        ssize_t n = -1;
        do {
            n = ::write(fd_, line.constData(), std::size_t(line.size()));
        } while (n < 0 && errno == EINTR);
        // A short write is a failure and is not continued: the rest would be a second write, and
        // another program's line could land between the two. It sets no errno, so EFBIG supplies
        // the words.
        if (n != ssize_t(line.size())) {
            why_ = n < 0 ? systemWords(errno) : systemWords(EFBIG);
            return false;
        }
        if (::fsync(fd_) != 0) {
            why_ = systemWords(errno);
            return false;
        }
        return true;
    }

    // The size must be the one measured under the lock before the write, so that just this
    // attempt's bytes go. With -1 ftruncate fails and the file is left alone.
    void cutBack(qint64 size) {
        if (::ftruncate(fd_, off_t(size)) == 0) ::fsync(fd_);
    }

    int handle() const { return fd_; }
    const QString& why() const { return why_; }

  private:
    static inline const QString kNotAFile = QStringLiteral("not a regular file");
    int fd_ = -1;
    QString why_;
};

#endif

JournalContents failedWith(const QString& why) {
    JournalContents failed;
    failed.unreadable = true;
    failed.detail = why;
    return failed;
}

}  // namespace

QString journalPath(const QString& vehicleFolder) {
    return QDir(vehicleFolder).filePath(QString::fromLatin1(kJournalFileName));
}

#ifndef _WIN32

AppendResult appendEntry(const QString& vehicleFolder, const Entry& entry) {
    // QDir takes an empty path as the current folder, so without the first test the journal would
    // be made there.
    if (vehicleFolder.isEmpty() || !QFileInfo(vehicleFolder).isDir())
        return {AppendError::FolderMissing, QDir::toNativeSeparators(vehicleFolder)};
    JournalFile file;
    if (!file.open(journalPath(vehicleFolder), O_RDWR | O_APPEND | O_CREAT))
        return {AppendError::NotOpened, file.why()};
    file.lock();
    // Measured after the lock: the torn check, the write and the cut back all rely on this size
    // staying true.
    const qint64 before = file.size();
    QByteArray line = formatLine(entry);
    // The missing line end travels in the same write as the entry, so cutting back to the old size
    // removes both.
    if (file.endsTorn(before)) line.prepend("\r\n");
    if (before < 0 || !file.appendAll(line)) {
        // A half line would be read as damage, and an entry told "not kept" could turn up later.
        file.cutBack(before);
        return {AppendError::NotWritten, file.why()};
    }
    return {};
}

#else

AppendResult appendEntry(const QString& vehicleFolder, const Entry& entry) {
    if (vehicleFolder.isEmpty() || !QFileInfo(vehicleFolder).isDir())
        return {AppendError::FolderMissing, QDir::toNativeSeparators(vehicleFolder)};
    QFile file(journalPath(vehicleFolder));
    if (!QFileInfo(file.fileName()).isSymLink() && QFileInfo::exists(file.fileName()) &&
        !QFileInfo(file.fileName()).isFile())
        return {AppendError::NotOpened, QStringLiteral("not a regular file")};
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::Unbuffered))
        return {AppendError::NotOpened, file.errorString()};
    const qint64 before = file.size();
    QByteArray line = formatLine(entry);
    char last = '\n';
    // Reading the byte at before - 1 leaves the position at the end of the file again, where the
    // line belongs.
    if (before > 0 && file.seek(before - 1) && file.read(&last, 1) == 1 && last != '\n')
        line.prepend("\r\n");
    if (file.write(line) != line.size() || !file.flush() || _commit(file.handle()) != 0) {
        // The words are taken before the resize, which can change the file's error.
        const QString why = file.errorString();
        file.resize(before);
        return {AppendError::NotWritten, why};
    }
    return {};
}

#endif

// Splits at LF and trims the CR away. Blank lines are not counted, but a last line without an end
// is parsed like the others: two good lines, a blank one and a half one give two entries and one
// skipped line.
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

bool JournalReader::openJournal(QFile& file, QString& why) const {
#ifndef _WIN32
    JournalFile journal;
    if (!journal.open(journalPath(folder_), O_RDONLY)) {
        why = journal.why();
        return false;
    }
    // The JournalFile closes its own descriptor on return, so the QFile gets a duplicate to own
    // and close.
    const int fd = ::dup(journal.handle());
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0) ::close(fd);
        why = file.errorString();
        return false;
    }
    return true;
#else
    file.setFileName(journalPath(folder_));
    // isFile() follows a link to its target, so links need a test of their own.
    if (QFileInfo(file.fileName()).isSymLink() || !QFileInfo(file.fileName()).isFile()) {
        why = QStringLiteral("not a regular file");
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        why = file.errorString();
        return false;
    }
    return true;
#endif
}

void JournalReader::setFolder(const QString& vehicleFolder) {
    // The same folder keeps what was read, so the next read() can go on from there.
    if (vehicleFolder == folder_) return;
    folder_ = vehicleFolder;
    forget();
}

// These fields describe one reading and must be reset together: an end_ left from another file
// would start readAppended() in the middle of a line.
void JournalReader::forget() {
    contents_ = {};
    end_ = 0;
    tail_.clear();
    identity_ = {};
    lastRead_ = 0;
    tornCounted_ = false;
}

// The reference is to the reader's own contents_, so a later read() or setFolder() changes what
// the caller sees.
const JournalContents& JournalReader::read() {
    lastRead_ = 0;
    // A link to nothing does not "exist" either; the second test sends it on to openJournal(),
    // which refuses it, instead of letting it pass for an empty history.
    if (!QFileInfo::exists(journalPath(folder_)) && !QFileInfo(journalPath(folder_)).isSymLink()) {
        forget();
        return contents_;
    }
    QFile file;
    QString why;
    if (!openJournal(file, why)) {
        forget();
        contents_ = failedWith(why);
        return contents_;
    }
    const qint64 size = file.size();
    Identity now{};
#ifndef _WIN32
    struct stat st {};
    if (::fstat(file.handle(), &st) == 0) now = {quint64(st.st_dev), quint64(st.st_ino)};
#endif
    // After a failed reading end_ is 0 and the identity may still match, so the unreadable flag is
    // tested to force a fresh start. With end_ at 5000, a size of 4800 is read whole, 5000 returns
    // the known contents and 5200 reads 200 bytes.
    if (now != identity_ || size < end_ || contents_.unreadable || !tailStillThere(file)) {
        forget();
        identity_ = now;
        return readWhole(file, size);
    }
    if (size == end_) return contents_;
    return readAppended(file, size);
}

bool JournalReader::tailStillThere(QFile& file) {
    if (end_ == 0) return true;
    if (!file.seek(end_ - tail_.size())) return false;
    return file.read(tail_.size()) == tail_;
}

void JournalReader::noteEnd(QFile& file, qint64 end) {
    end_ = end;
    // An end of 200 keeps the bytes from 136 on, an end of 30 keeps all 30. The file position
    // moves, so callers read what they need first.
    constexpr qint64 kTail = 64;
    const qint64 from = std::max<qint64>(0, end - kTail);
    tail_ = file.seek(from) ? file.read(end - from) : QByteArray();
}

const JournalContents& JournalReader::readWhole(QFile& file, qint64 size) {
    const bool fromEnd = size > limit_;
    if (!file.seek(fromEnd ? size - limit_ : 0)) {
        contents_ = failedWith(file.errorString());
        return contents_;
    }
    const QByteArray bytes = file.read(fromEnd ? limit_ : size);
    // An empty journal also yields no bytes, so the error state decides whether this is a failure.
    if (bytes.isNull() && file.error() != QFileDevice::NoError) {
        contents_ = failedWith(file.errorString());
        return contents_;
    }
    lastRead_ = bytes.size();
    QByteArrayView view(bytes);
    if (fromEnd) {
        // The cut lands inside a line: start after its end.
        const qsizetype firstEnd = view.indexOf('\n');
        view = firstEnd < 0 ? QByteArrayView() : view.sliced(firstEnd + 1);
    }
    contents_ = parseJournal(view);
    contents_.readFromEnd = fromEnd;
    // A torn last line counts as damage now; once the next entry completes it, it is read again
    // and must not count twice.
    const qsizetype lastEnd = view.lastIndexOf('\n');
    tornCounted_ = lastEnd + 1 < view.size() && !view.sliced(lastEnd + 1).trimmed().isEmpty();
    // The offset is counted back from the file's end, so it holds for a cut reading too. With 1000
    // bytes and the last LF at 899, end_ becomes 900 and the unended 100 bytes are read again next
    // time.
    noteEnd(file, size - (view.size() - (lastEnd + 1)));
    return contents_;
}

const JournalContents& JournalReader::readAppended(QFile& file, qint64 size) {
    if (!file.seek(end_)) {
        forget();
        return contents_;
    }
    const QByteArray bytes = file.read(size - end_);
    lastRead_ = bytes.size();
    // Only whole lines: an entry being written right now is read the next time.
    const qsizetype lastEnd = bytes.lastIndexOf('\n');
    // Without a line end nothing moves: end_ and tornCounted_ stay, and the next read() takes the
    // same bytes again.
    if (lastEnd < 0) return contents_;
    JournalContents added = parseJournal(QByteArrayView(bytes).first(lastEnd + 1));
    // A half line counted once, then ended by appendEntry(), comes back here as one skipped line:
    // 1 - 1 + 1 leaves the count at 1.
    if (tornCounted_ && added.skippedLines > 0) --contents_.skippedLines;
    tornCounted_ = false;
    for (Entry& e : added.entries) contents_.entries.push_back(std::move(e));
    contents_.skippedLines += added.skippedLines;
    // With end_ at 900 and the last LF at index 199 of 250 new bytes, the new end is 1100 and 50
    // bytes wait.
    noteEnd(file, end_ + lastEnd + 1);
    return contents_;
}

JournalContents readJournal(const QString& vehicleFolder, qint64 readLimit) {
    // A new reader has nothing to go on from; its contents are copied out before it goes.
    JournalReader reader(vehicleFolder, readLimit);
    return reader.read();
}

}  // namespace zk::history
