#pragma once
// The history journal of one vehicle folder: "History.jsonl" beside "Data.zrf", so copying or
// deleting the folder takes the history with it. Entries are rare (a button press, a list read),
// so each is appended with one write and synced to the disk before the caller hears "kept".
#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

#include "history/journal_entry.h"

class QFile;

namespace zk::history {

inline constexpr char kJournalFileName[] = "History.jsonl";
// A longer journal is read from its end only: the latest visits are what the report needs.
inline constexpr qint64 kJournalReadLimit = 16 * 1024 * 1024;

enum class AppendError {
    None,
    FolderMissing,  // the vehicle folder is gone (deleted or moved while chosen)
    NotOpened,      // the journal cannot be opened for writing (rights, read-only medium)
    NotWritten,     // the write or the sync failed (a full disk); the journal is as it was
    NotLive,        // no live values: the tester is not connected, or a recording plays
};

struct AppendResult {
    AppendError error = AppendError::None;
    QString detail;  // the system's words, for the message
    explicit operator bool() const { return error == AppendError::None; }
};

struct JournalContents {
    std::vector<Entry> entries;  // in file order
    int skippedLines = 0;        // damaged or unknown lines left out
    bool readFromEnd = false;    // the journal was longer than the limit
    bool unreadable = false;     // the journal exists but could not be read
    QString detail;
};

QString journalPath(const QString& vehicleFolder);

// Appends the entry to the folder's journal, making the journal when it is missing but never the
// folder. Only a regular file is written, never through a symbolic link and never a pipe. The
// line goes out in one write at the end of the file (O_APPEND) under a lock, so two programs
// appending to one journal both keep their entries whole. A torn last line (a write cut by a
// crash) gets its line end first, so the new entry stands on a line of its own. A failed write is
// cut back off, so earlier entries stay readable and an entry told "not kept" never turns up.
AppendResult appendEntry(const QString& vehicleFolder, const Entry& entry);

// Reads the folder's journal; no journal reads as empty. Lines that are not entries are skipped.
// A journal that is not a regular file (a link, a pipe) reads as unreadable.
JournalContents readJournal(const QString& vehicleFolder, qint64 readLimit = kJournalReadLimit);
// The same reading over bytes already in memory (the part after the limit's cut, if any).
JournalContents parseJournal(QByteArrayView bytes);

// Reads one folder's journal and, read again, only what was appended since: the same file grown
// at its end is parsed from where the last reading stopped; a shorter or replaced file, or one
// whose last read bytes changed, is read whole again.
class JournalReader {
  public:
    explicit JournalReader(QString vehicleFolder = {}, qint64 readLimit = kJournalReadLimit)
        : folder_(std::move(vehicleFolder)), limit_(readLimit) {}

    // Another folder starts afresh.
    void setFolder(const QString& vehicleFolder);
    const QString& folder() const { return folder_; }
    // The journal as it is now.
    const JournalContents& read();
    // Bytes the latest read() took from the file.
    qint64 lastBytesRead() const { return lastRead_; }

  private:
    struct Identity {
        quint64 device = 0, inode = 0;
        bool operator!=(const Identity& o) const { return device != o.device || inode != o.inode; }
    };
    bool openJournal(QFile& file, QString& why) const;
    void forget();
    bool tailStillThere(QFile& file);
    void noteEnd(QFile& file, qint64 end);
    const JournalContents& readWhole(QFile& file, qint64 size);
    const JournalContents& readAppended(QFile& file, qint64 size);

    QString folder_;
    qint64 limit_;
    JournalContents contents_;
    qint64 end_ = 0;   // the file offset after the last whole line read
    QByteArray tail_;  // the bytes just before end_, to see the file was not rewritten
    Identity identity_;
    qint64 lastRead_ = 0;
    bool tornCounted_ = false;  // the whole read counted an unended last line as damage
};

}  // namespace zk::history
