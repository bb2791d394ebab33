/*
 * Turns kept screws into the journal's JSON and back. Writing goes screw by screw; reading goes
 * from keptScrewsFrom() through screwFrom() to the checks for cylinders and difference, and ends
 * with checkLayout() on the whole list. A bad name or side drops the entire list, while a bad
 * difference costs just that number.
 */
#include "history/kept_screws.h"

#include <QJsonObject>
#include <cmath>

namespace zk::history {
namespace {

using zk::guide::CylinderSet;

constexpr double kLargestDifference = 1e6;  // mbar; a difference beyond is damage

QJsonArray cylindersJson(CylinderSet set) {
    QJsonArray out;
    for (const int c : set.list()) out.append(c);
    return out;
}

std::optional<CylinderSet> cylindersFrom(const QJsonValue& value) {
    if (!value.isArray()) return std::nullopt;
    CylinderSet set;
    for (const QJsonValue& v : value.toArray()) {
        // A value that is no number becomes 0 and is refused, as is 2.5 or a number above
        // kCylinders. The cast is therefore exact.
        const double d = v.toDouble(0.0);
        if (!v.isDouble() || d != std::floor(d) || d < 1 || d > zk::guide::kCylinders)
            return std::nullopt;
        set.add(static_cast<int>(d));
    }
    return set;
}

std::optional<double> differenceFrom(const QJsonValue& value) {
    if (!value.isDouble()) return std::nullopt;
    const double d = value.toDouble();
    if (!std::isfinite(d) || std::fabs(d) > kLargestDifference) return std::nullopt;
    return d;
}

std::optional<KeptScrew> screwFrom(const QJsonValue& value) {
    const QJsonObject o = value.toObject();
    if (!value.isObject() || !o.value("name").isString()) return std::nullopt;
    const auto side = cylindersFrom(o.value("cylinders"));
    const auto against = cylindersFrom(o.value("against"));
    if (!side || !against) return std::nullopt;
    // The difference is not tested here: without one the screw still stands, as not measured.
    return KeptScrew{{o.value("name").toString().toStdString(), *side, *against},
                     differenceFrom(o.value("difference"))};
}

}  // namespace

zk::guide::ScrewLayout layoutOf(const std::vector<KeptScrew>& screws) {
    zk::guide::ScrewLayout layout;
    // Only the screws are filled in; the other layout fields keep their defaults.
    for (const KeptScrew& s : screws) layout.screws.push_back(s.screw);
    return layout;
}

QJsonArray toJson(const std::vector<KeptScrew>& screws) {
    QJsonArray list;
    for (const KeptScrew& s : screws) {
        QJsonObject o{{"name", QString::fromStdString(s.screw.name)},
                      {"cylinders", cylindersJson(s.screw.side)},
                      {"against", cylindersJson(s.screw.against)}};
        // Left out when not measured, which differenceFrom() reads back as none.
        if (s.mbar) o.insert("difference", *s.mbar);
        list.append(o);
    }
    return list;
}

std::vector<KeptScrew> keptScrewsFrom(const QJsonValue& value) {
    const QJsonArray list = value.toArray();
    // The count is checked before any screw is parsed, so an overlong list costs no work.
    if (!value.isArray() || list.size() > zk::guide::kMaxScrews) return {};
    std::vector<KeptScrew> screws;
    for (const QJsonValue& v : list) {
        auto screw = screwFrom(v);
        if (!screw) return {};
        screws.push_back(std::move(*screw));
    }
    if (!zk::guide::checkLayout(layoutOf(screws))) return {};
    return screws;
}

}  // namespace zk::history
