#pragma once
// The history journal of one vehicle folder: "History.jsonl" beside "Data.zrf", so copying or
// deleting the folder takes the history with it. Entries are rare (a button press, a list read),
// so each is appended with one write and synced to the disk before the caller hears "kept".
#include <QString>
#include <vector>

#include "history/journal_entry.h"

namespace zk::history {

inline constexpr char kJournalFileName[] = "History.jsonl";
// A longer journal is read from its end only: the latest visits are what the report needs.
inline constexpr qint64 kJournalReadLimit = 16 * 1024 * 1024;

enum class AppendError {
    None,
    FolderMissing,  // the vehicle folder is gone (deleted or moved while chosen)
    NotOpened,      // the journal cannot be opened for writing (rights, read-only medium)
    NotWritten,     // the write or the sync failed (a full disk); the journal is as it was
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
// folder. A torn last line (a write cut by a crash) gets its line end first, so the new entry
// stands on a line of its own. A failed write is cut back off, so earlier entries stay readable.
AppendResult appendEntry(const QString& vehicleFolder, const Entry& entry);

// Reads the folder's journal; no journal reads as empty. Lines that are not entries are skipped.
JournalContents readJournal(const QString& vehicleFolder, qint64 readLimit = kJournalReadLimit);
// The same reading over bytes already in memory (the part after the limit's cut, if any).
JournalContents parseJournal(QByteArrayView bytes);

}  // namespace zk::history
