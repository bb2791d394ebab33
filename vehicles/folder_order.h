#pragma once
// The order the vehicle folders are listed in: numbered folders by their value (9, 10, 100, not
// text order), other names by the locale's case-distinguishing comparison.
#include <QString>
#include <QStringList>
#include <cstdint>

namespace zk::vehicles {

struct FolderKey {
    int64_t value = 0;     // the whole name as an integer, else its leading digits, else 0
    bool numeric = false;  // the whole name reads as an integer (blanks before it, a sign)
};

FolderKey folderKey(const QString& name);

// A total order, so sorting is always safe: by value first, then numbered names before the
// others of the same value, then text. Two numbered names of equal value ("7", "+7") tie.
bool folderBefore(const QString& a, const QString& b);

void sortFolders(QStringList& names);

}  // namespace zk::vehicles
