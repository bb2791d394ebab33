#include "history/journal_entry.h"

#include <QJsonDocument>
#include <QJsonParseError>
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

}  // namespace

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
                      entry.time.toString(kTimeFormat).toLatin1() + "\",\"kind\":\"" +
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
    e.time = QDateTime::fromString(o.value("time").toString(), kTimeFormat);
    if (!e.time.isValid()) return std::nullopt;
    const auto kind = kindByName(o.value("kind").toString());
    if (!kind || !o.value("values").isObject()) return std::nullopt;
    e.kind = *kind;
    e.values = o.value("values").toObject();
    return e;
}

}  // namespace zk::history
