/*
 * Orders folder names by the number they start with. folderKey parses a name, and keyedBefore
 * compares value, then the numeric flag, then text. folderBefore and sortFolders both go through
 * keyedBefore, so they agree on the order.
 */
#include "vehicles/folder_order.h"

#include <algorithm>
#include <vector>

namespace zk::vehicles {

FolderKey folderKey(const QString& name) {
    qsizetype i = 0;
    const qsizetype n = name.size();
    while (i < n && name.at(i) == u' ') ++i;
    bool negative = false;
    if (i < n && (name.at(i) == u'+' || name.at(i) == u'-')) negative = name.at(i++) == u'-';
    const qsizetype firstDigit = i;
    int64_t value = 0;
    constexpr int64_t kCap = int64_t(1) << 60;  // very long digit runs all compare as the largest
    for (; i < n && name.at(i) >= u'0' && name.at(i) <= u'9'; ++i)
        value = std::min(kCap, value * 10 + (name.at(i).unicode() - u'0'));
    FolderKey k;
    k.value = negative ? -value : value;
    // "7" is numeric; "7a" keeps the value 7 but is not, and neither is a lone sign or an empty
    // name, both of value 0.
    k.numeric = i > firstDigit && i == n;
    return k;
}

namespace {
struct Keyed {
    FolderKey key;
    QString name;
};

bool keyedBefore(const Keyed& a, const Keyed& b) {
    if (a.key.value != b.key.value) return a.key.value < b.key.value;
    if (a.key.numeric != b.key.numeric) return a.key.numeric;
    // Equal numbers tie without looking at the text, and std::sort may leave them in either order.
    if (a.key.numeric) return false;
    return QString::localeAwareCompare(a.name, b.name) < 0;
}
}  // namespace

bool folderBefore(const QString& a, const QString& b) {
    return keyedBefore({folderKey(a), a}, {folderKey(b), b});
}

// Parses each key once up front instead of twice per comparison.
void sortFolders(QStringList& names) {
    std::vector<Keyed> keyed;
    keyed.reserve(size_t(names.size()));
    for (const QString& n : names) keyed.push_back({folderKey(n), n});
    std::sort(keyed.begin(), keyed.end(), keyedBefore);
    for (qsizetype i = 0; i < names.size(); ++i) names[i] = keyed[size_t(i)].name;
}

}  // namespace zk::vehicles
