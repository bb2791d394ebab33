/*
 * Builds the screw sets of the simulated engines and works out how their turns shift each body's
 * vacuum. A factory fills the list through addScrew(), turn() adds to one screw's count, and
 * shifts() sums turns times effect over the screws anew on each call. That sum is linear, so the
 * order of turning does not matter.
 */
#include "sim/throttle_linkage.h"

#include <utility>

namespace zk::sim {
namespace {

std::string letter(std::size_t index) {
    return std::string(1, static_cast<char>('A' + index));
}

}  // namespace

ThrottleLinkage ThrottleLinkage::twoCylinders() {
    ThrottleLinkage l;
    l.addScrew("A", {kMbarPerTurn, -kMbarPerTurn, 0, 0});
    return l;
}

ThrottleLinkage ThrottleLinkage::bypass(int cylinders, int referenceBody) {
    ThrottleLinkage l;
    for (int body = 1; body <= cylinders && body <= 4; ++body) {
        if (body == referenceBody) continue;
        Effect e{};
        e[static_cast<std::size_t>(body - 1)] = kMbarPerTurn;
        // Letters follow the screws added so far, not the body: bypass(4, 2) puts A, B and C on
        // bodies 1, 3 and 4.
        l.addScrew(letter(l.screws_.size()), e);
    }
    return l;
}

ThrottleLinkage ThrottleLinkage::linkedFour() {
    ThrottleLinkage l;
    l.addScrew("A", {kMbarPerTurn, -kMbarPerTurn, 0, 0});
    l.addScrew("B", {0, 0, kMbarPerTurn, -kMbarPerTurn});
    // One turn gives +4, +3.4, -4 and -3.6 mbar, so a balanced pair 1-2 ends up 0.6 apart and 3-4
    // 0.4.
    l.addScrew("C", {kMbarPerTurn, 0.85 * kMbarPerTurn, -kMbarPerTurn, -0.9 * kMbarPerTurn});
    return l;
}

ThrottleLinkage ThrottleLinkage::chosen(LinkageChoice choice, int channels) {
    switch (choice.kind) {
        case LinkageKind::FollowChannels:
            // One channel matches none of these and gets no screws; three take body 1 as reference
            // whatever choice.referenceBody says.
            if (channels == 2) return twoCylinders();
            if (channels == 3) return bypass(3, 1);
            if (channels == 4) return linkedFour();
            break;
        case LinkageKind::TwoCylinders:
            return twoCylinders();
        case LinkageKind::Bypass:
            return bypass(channels, choice.referenceBody);
        case LinkageKind::LinkedFour:
            return linkedFour();
        case LinkageKind::None:
            break;
    }
    return {};
}

void ThrottleLinkage::addScrew(std::string name, Effect mbarPerTurn) {
    screws_.push_back({std::move(name), mbarPerTurn, 0.0});
}

bool ThrottleLinkage::turn(std::string_view name, double turns) {
    for (Screw& s : screws_) {
        if (s.name != name) continue;
        // Turns add up and may be negative: 0.5 and then -0.5 leave the screw at 0.
        s.turns += turns;
        return true;
    }
    return false;
}

std::array<double, 4> ThrottleLinkage::shifts() const {
    std::array<double, 4> out{};
    for (const Screw& s : screws_)
        for (std::size_t body = 0; body < out.size(); ++body) out[body] += s.turns * s.effect[body];
    return out;
}

std::optional<double> ThrottleLinkage::turnsOf(std::string_view name) const {
    for (const Screw& s : screws_)
        if (s.name == name) return s.turns;
    return std::nullopt;
}

std::vector<std::string> ThrottleLinkage::names() const {
    std::vector<std::string> out;
    for (const Screw& s : screws_) out.push_back(s.name);
    return out;
}

}  // namespace zk::sim
