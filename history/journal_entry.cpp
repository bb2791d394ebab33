#include "history/journal_entry.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <algorithm>
#include <array>
#include <utility>

namespace zk::history {
namespace {

constexpr std::array<std::pair<EntryKind, const char*>, 4> kKinds{{
    {EntryKind::Before, "before"},
    {EntryKind::After, "after"},
    {EntryKind::Faults, "faults"},
    {EntryKind::Reading, "reading"},
}};

constexpr auto kTimeFormat = Qt::ISODate;
const QString kWrittenFormat = QStringLiteral("yyyy-MM-dd'T'HH:mm:ss");

int digits(QStringView s, qsizetype from, qsizetype count) {
    int v = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        if (s[i] < u'0' || s[i] > u'9') return -1;
        v = v * 10 + (s[i].unicode() - u'0');
    }
    return v;
}

// "2026-03-17T14:05:09", as the journal writes it, without the general parser's cost; any other
// ISO form goes to it.
QDateTime timeOf(const QString& text) {
    if (text.size() == 19 && text[4] == u'-' && text[7] == u'-' && text[10] == u'T' &&
        text[13] == u':' && text[16] == u':') {
        const int y = digits(text, 0, 4), mo = digits(text, 5, 2), da = digits(text, 8, 2);
        const int h = digits(text, 11, 2), mi = digits(text, 14, 2), se = digits(text, 17, 2);
        // A field that is not all digits reads as -1: no date or time then.
        const QDate d = std::min({y, mo, da}) < 0 ? QDate() : QDate(y, mo, da);
        const QTime t = std::min({h, mi, se}) < 0 ? QTime() : QTime(h, mi, se);
        if (d.isValid() && t.isValid()) return QDateTime(d, t, Qt::UTC);
    }
    const QDateTime other = QDateTime::fromString(text, kTimeFormat);
    return other.isValid() ? wallClock(other) : other;
}

}  // namespace

QDateTime wallClock(const QDateTime& time) {
    const QTime t = time.time();
    return QDateTime(time.date(), QTime(t.hour(), t.minute(), t.second()), Qt::UTC);
}

const char* kindName(EntryKind kind) {
    for (const auto& [k, name] : kKinds)
        if (k == kind) return name;
    return "";
}

std::optional<EntryKind> kindByName(QStringView name) {
    for (const auto& [k, text] : kKinds)
        if (name == QLatin1String(text)) return k;
    return std::nullopt;
}

QByteArray formatLine(const Entry& entry) {
    // Written by hand so the fields stand in this order for a reader with a text editor (a JSON
    // object of Qt's sorts its keys).
    QByteArray line = "{\"version\":" + QByteArray::number(entry.version) + ",\"time\":\"" +
                      entry.time.toString(kWrittenFormat).toLatin1() + "\",\"kind\":\"" +
                      kindName(entry.kind) + "\",\"values\":";
    line += QJsonDocument(entry.values).toJson(QJsonDocument::Compact);
    return line + "}\r\n";
}

std::optional<Entry> parseLine(QByteArrayView line) {
    while (!line.isEmpty() && (line.back() == '\n' || line.back() == '\r')) line.chop(1);
    if (line.isEmpty() || line.front() != '{') return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(line.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
    const QJsonObject o = doc.object();
    Entry e;
    // A later version may add fields; what this one knows is read by name, the rest ignored.
    e.version = o.value("version").toInt(0);
    if (e.version < 1) return std::nullopt;
    e.time = timeOf(o.value("time").toString());
    if (!e.time.isValid()) return std::nullopt;
    const auto kind = kindByName(o.value("kind").toString());
    if (!kind || !o.value("values").isObject()) return std::nullopt;
    e.kind = *kind;
    e.values = o.value("values").toObject();
    return e;
}

}  // namespace zk::history
