#pragma once
// The simulated engine's adjusting screws: each screw shifts the peak vacuum of the bodies it
// moves, as the linkage does. A screw between 1 and 2 raises one body and lowers the other; the
// middle screw of a linked four moves the pair 1-2 against the pair 3-4 (a little unevenly, as a
// worn linkage does, so it can push a set pair out again); an air-bypass screw moves its own
// body only. A turn in the positive sense raises the vacuum of the screw's first side.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zk::sim {

inline constexpr double kMbarPerTurn = 4.0;

// Which screws the simulated engine has.
enum class LinkageKind {
    FollowChannels,  // two channels: two cylinders; three: bypass, reference 1; four: linked four
    None,
    TwoCylinders,
    Bypass,
    LinkedFour,
};

struct LinkageChoice {
    LinkageKind kind = LinkageKind::FollowChannels;
    int referenceBody = 1;  // of a bypass linkage, 1..4
};

class ThrottleLinkage {
  public:
    // Per body 1..4: mbar per turn in the positive sense.
    using Effect = std::array<double, 4>;

    static ThrottleLinkage twoCylinders();
    // A bypass screw on each of bodies 1..cylinders but the reference body.
    static ThrottleLinkage bypass(int cylinders, int referenceBody);
    static ThrottleLinkage linkedFour();
    // The linkage chosen for an engine with that many active channels (1..4).
    static ThrottleLinkage chosen(LinkageChoice choice, int channels);

    void addScrew(std::string name, Effect mbarPerTurn);
    // Turns the named screw; false (nothing turned) for a name the engine does not have.
    bool turn(std::string_view name, double turns);
    // mbar each body's peak vacuum is shifted by, at idle.
    std::array<double, 4> shifts() const;
    std::vector<std::string> names() const;
    // How far the named screw has been turned from where it started; empty for an unknown name.
    std::optional<double> turnsOf(std::string_view name) const;

  private:
    struct Screw {
        std::string name;
        Effect effect{};
        double turns = 0.0;
    };
    std::vector<Screw> screws_;
};

}  // namespace zk::sim
