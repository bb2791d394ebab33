/*
 * Reads and writes a vehicle folder's screw layout as a small JSON file. Reading goes from path
 * checks through a size-limited read to the JSON parser, then to a strict check of keys and
 * values, and ends with checkLayout; the first fault found ends it and is returned with its detail
 * and, where one is involved, the screw's index. Writing runs checkLayout first and replaces the
 * file only once all bytes are written. Parsing and formatting work on bytes alone, so they can be
 * used without a file.
 */
#include "guide/layout_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <utility>

namespace zk::guide {
namespace {

// The one table for both directions: presetKey() looks up the name to write, readObject() the
// preset for a name read. The names are part of the file format, so changing one makes files
// already written with it unreadable.
constexpr std::array kPresets{
    std::pair{Preset::TwoCylinders, "two-cylinders"},
    std::pair{Preset::Bypass, "bypass"},
    std::pair{Preset::LinkedFour, "linked-four"},
    std::pair{Preset::Custom, "custom"},
};

// Builds a failed read. A success is a LayoutRead whose fault is still None, and screw stays -1
// when the fault belongs to no single screw.
LayoutRead refused(ReadFault fault, std::string detail = {}, int screw = -1) {
    LayoutRead r;
    r.fault = fault;
    r.detail = std::move(detail);
    r.screw = screw;
    return r;
}

std::string systemWords(int err) {
    return std::strerror(err);
}

// Only the keys this version knows; the first other key found, or empty.
std::string unknownKey(const QJsonObject& object, std::initializer_list<const char*> known) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool found = false;
        for (const char* k : known) found = found || it.key() == QLatin1String(k);
        if (!found) return it.key().toStdString();
    }
    return {};
}

QJsonArray cylinderArray(CylinderSet set) {
    QJsonArray out;
    for (const int c : set.list()) out.append(c);
    return out;
}

// A side's cylinders: a non-empty check is the layout's, so an empty array reads as empty.
std::optional<CylinderSet> readSide(const QJsonValue& value, ReadFault& fault) {
    // A missing key arrives here as an undefined value, which is no array, so it is refused as
    // WrongShape too.
    if (!value.isArray()) {
        fault = ReadFault::WrongShape;
        return std::nullopt;
    }
    CylinderSet set;
    for (const QJsonValue& v : value.toArray()) {
        const double d = v.toDouble(0.0);
        // Only whole numbers from 1 to kCylinders pass: 2.0 is taken, 2.5, 0 and "2" are not. The
        // range is checked before the cast below, since casting a double too large for int is
        // undefined.
        if (!v.isDouble() || d != std::floor(d) || d < 1 || d > kCylinders) {
            fault = ReadFault::BadCylinder;
            return std::nullopt;
        }
        set.add(static_cast<int>(d));
    }
    return set;
}

// Fills screw as it goes, so after a refusal it may be half filled; the caller must then drop it.
LayoutRead readScrew(const QJsonValue& value, int index, Screw& screw) {
    if (!value.isObject()) return refused(ReadFault::WrongShape, "screws", index);
    const QJsonObject object = value.toObject();
    if (const std::string key = unknownKey(object, {"name", "cylinders", "against"}); !key.empty())
        return refused(ReadFault::UnknownKey, key, index);
    if (!object.value("name").isString()) return refused(ReadFault::WrongShape, "name", index);
    screw.name = object.value("name").toString().toStdString();
    // Both sides go through the same steps, and the key itself becomes the detail of a refusal,
    // telling which side was wrong.
    for (const char* key : {"cylinders", "against"}) {
        ReadFault fault = ReadFault::None;
        const auto side = readSide(object.value(QLatin1String(key)), fault);
        if (!side) return refused(fault, key, index);
        (std::strcmp(key, "cylinders") == 0 ? screw.side : screw.against) = *side;
    }
    return {};
}

LayoutRead readObject(const QJsonObject& top) {
    if (const std::string key = unknownKey(top, {"version", "preset", "screws"}); !key.empty())
        return refused(ReadFault::UnknownKey, key);
    const QJsonValue version = top.value("version");
    if (!version.isDouble()) return refused(ReadFault::WrongShape, "version");
    // Compared as a double, so a fractional version is refused rather than rounded to a known one.
    if (version.toDouble() != kLayoutFileVersion)
        return refused(ReadFault::UnknownVersion,
                       QString::number(version.toDouble()).toStdString());
    if (!top.value("preset").isString()) return refused(ReadFault::WrongShape, "preset");
    const QString presetName = top.value("preset").toString();
    ScrewLayout layout;
    // Kept apart from layout.preset, which holds some value even when no name matched.
    bool presetKnown = false;
    for (const auto& [preset, key] : kPresets) {
        if (presetName != QLatin1String(key)) continue;
        layout.preset = preset;
        presetKnown = true;
    }
    if (!presetKnown) return refused(ReadFault::UnknownPreset, presetName.toStdString());
    if (!top.value("screws").isArray()) return refused(ReadFault::WrongShape, "screws");
    const QJsonArray screws = top.value("screws").toArray();
    // Checked before any screw is read, so an overlong array costs no further work.
    if (screws.size() > kMaxScrews) {
        LayoutRead r = refused(ReadFault::BadLayout);
        r.check = {LayoutFault::TooManyScrews, -1};
        return r;
    }
    for (qsizetype i = 0; i < screws.size(); ++i) {
        Screw screw;
        LayoutRead r = readScrew(screws.at(i), static_cast<int>(i), screw);
        if (r.fault != ReadFault::None) return r;
        layout.screws.push_back(std::move(screw));
    }
    // Each screw is well formed by now; this applies the rules for the layout as a whole, the same
    // ones writeLayout() applies.
    if (const LayoutCheck check = checkLayout(layout); !check) {
        LayoutRead r = refused(ReadFault::BadLayout, {}, check.screw);
        r.check = check;
        return r;
    }
    LayoutRead ok;
    ok.layout = std::move(layout);
    return ok;
}

// Reads at most limit + 1 bytes, so a file growing while read is still found too large.
LayoutRead readAll(int fd, QByteArray& bytes) {
    // The extra byte tells a file of exactly the limit, which is accepted, from a longer one,
    // without reading the rest.
    bytes.resize(kLayoutFileLimit + 1);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, static_cast<size_t>(bytes.size() - done));
        // A signal interrupted the read before any data came, so it is tried again. A short read
        // is no error either: the loop goes on until the end of the file or a full buffer.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return refused(ReadFault::NotReadable, systemWords(errno));
        if (n == 0) break;
        done += n;
    }
    // Cuts off the unfilled tail, which would otherwise reach the JSON parser.
    bytes.resize(done);
    if (done > kLayoutFileLimit) return refused(ReadFault::TooLarge);
    return {};
}

}  // namespace

const char* presetKey(Preset preset) {
    for (const auto& [p, key] : kPresets)
        if (p == preset) return key;
    return "custom";
}

// The keys written here must stay among those readObject() and readScrew() accept, as an unknown
// key makes them refuse the whole file.
QByteArray formatLayout(const ScrewLayout& layout) {
    QJsonArray screws;
    for (const Screw& s : layout.screws) {
        screws.append(QJsonObject{{"name", QString::fromStdString(s.name)},
                                  {"cylinders", cylinderArray(s.side)},
                                  {"against", cylinderArray(s.against)}});
    }
    const QJsonObject top{{"version", kLayoutFileVersion},
                          {"preset", QLatin1String(presetKey(layout.preset))},
                          {"screws", screws}};
    return QJsonDocument(top).toJson(QJsonDocument::Indented);
}

LayoutRead parseLayout(QByteArrayView bytes) {
    // Repeats the limit readAll() keeps, for callers that bring their own bytes.
    if (bytes.size() > kLayoutFileLimit) return refused(ReadFault::TooLarge);
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError)
        return refused(ReadFault::NotJson, error.errorString().toStdString());
    if (!doc.isObject()) return refused(ReadFault::WrongShape);
    return readObject(doc.object());
}

QString layoutPath(const QString& vehicleFolder) {
    return QDir(vehicleFolder).filePath(QString::fromLatin1(kLayoutFileName));
}

LayoutRead readLayout(const QString& vehicleFolder) {
    const QByteArray path = QFile::encodeName(layoutPath(vehicleFolder));
    struct stat st {};
    // lstat looks at the link itself, so a symbolic link is refused below even when it leads to a
    // regular file. Only a file that does not exist counts as Missing.
    if (::lstat(path.constData(), &st) != 0)
        return refused(errno == ENOENT ? ReadFault::Missing : ReadFault::NotReadable,
                       systemWords(errno));
    if (!S_ISREG(st.st_mode)) return refused(ReadFault::NotAFile);
    // Swapped for a link or a FIFO since the look: the open refuses the one and never waits
    // for the other, and fstat below sees it.
    const int fd =
        ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    // With O_NOFOLLOW, open fails with ELOOP when the path is now a link.
    if (fd < 0)
        return refused(errno == ELOOP ? ReadFault::NotAFile : ReadFault::NotReadable,
                       systemWords(errno));
    QByteArray bytes;
    LayoutRead r;
    // Checks the opened file itself, which can no longer be swapped. Each branch stores its result
    // in r instead of returning, so the descriptor is closed on every path.
    if (::fstat(fd, &st) != 0)
        r = refused(ReadFault::NotReadable, systemWords(errno));
    else if (!S_ISREG(st.st_mode))
        r = refused(ReadFault::NotAFile);
    else if (st.st_size > kLayoutFileLimit)
        r = refused(ReadFault::TooLarge);
    else
        r = readAll(fd, bytes);
    ::close(fd);
    return r.fault == ReadFault::None ? parseLayout(bytes) : r;
}

LayoutWrite writeLayout(const QString& vehicleFolder, const ScrewLayout& layout) {
    LayoutWrite w;
    // Checked before the disk is touched, so a bad layout leaves an existing file as it was.
    if (const LayoutCheck check = checkLayout(layout); !check) {
        w.fault = WriteFault::BadLayout;
        w.check = check;
        return w;
    }
    if (vehicleFolder.isEmpty() || !QFileInfo(vehicleFolder).isDir()) {
        w.fault = WriteFault::FolderMissing;
        w.detail = QDir::toNativeSeparators(vehicleFolder).toStdString();
        return w;
    }
    const QString path = layoutPath(vehicleFolder);
    struct stat st {};
    // A failing lstat is let through, since on the first save there is no file yet.
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
        w.fault = WriteFault::NotAFile;
        return w;
    }
    QSaveFile file(path);
    const QByteArray bytes = formatLayout(layout);
    // QSaveFile writes to a temporary file and puts it in place on commit. A failed open or short
    // write skips the commit, so the previous file stays whole.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        w.fault = WriteFault::NotWritten;
        w.detail = file.errorString().toStdString();
    }
    return w;
}

}  // namespace zk::guide
