#pragma once
// An engine's adjusting screws as the workshop manual names them: each screw sets "these
// cylinders against those". The presets are the common linkages; anything else is custom.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace zk::guide {

inline constexpr int kCylinders = 4;  // one vacuum channel per cylinder, 1..4
inline constexpr int kMaxScrews = 8;
inline constexpr int kMaxNameLength = 16;  // characters of a screw's name

// A set of cylinders 1..kCylinders.
class CylinderSet {
  public:
    CylinderSet() = default;
    CylinderSet(std::initializer_list<int> cylinders);

    bool contains(int cylinder) const;
    void add(int cylinder);  // cylinders outside 1..kCylinders are not taken
    int count() const;
    bool empty() const { return bits_ == 0; }
    std::vector<int> list() const;  // ascending
    bool overlaps(CylinderSet other) const { return (bits_ & other.bits_) != 0; }
    bool within(CylinderSet other) const { return (bits_ & ~other.bits_) == 0; }
    CylinderSet joined(CylinderSet other) const;
    friend bool operator==(const CylinderSet&, const CylinderSet&) = default;

  private:
    std::uint8_t bits_ = 0;
};

struct Screw {
    std::string name;     // "A", "B", ... as the manual names it
    CylinderSet side;     // these cylinders ...
    CylinderSet against;  // ... against those
    friend bool operator==(const Screw&, const Screw&) = default;
};

enum class Preset {
    TwoCylinders,  // one screw: 1 against 2
    Bypass,        // an air-bypass screw on every body but the reference body
    LinkedFour,    // 1 against 2, 3 against 4, then the pair 1-2 against the pair 3-4
    Custom,
};

struct ScrewLayout {
    Preset preset = Preset::Custom;  // what the layout was chosen as; the screws are what counts
    std::vector<Screw> screws;
    friend bool operator==(const ScrewLayout&, const ScrewLayout&) = default;
};

ScrewLayout twoCylinderLayout();
// One screw per body of 1..cylinders (3 or 4) except the reference body, each against it.
// Empty when cylinders or reference are out of range.
ScrewLayout bypassLayout(int cylinders, int referenceCylinder);
ScrewLayout linkedFourLayout();

enum class LayoutFault {
    None,
    NoScrews,
    TooManyScrews,
    BadName,  // not UTF-8, empty, longer than kMaxNameLength, or with control characters
    DuplicateName,
    EmptySide,     // a screw with no cylinder on one of its sides
    OverlapSides,  // a cylinder on both sides of one screw
};

struct LayoutCheck {
    LayoutFault fault = LayoutFault::None;
    int screw = -1;  // index of the screw at fault, -1 for the whole layout
    explicit operator bool() const { return fault == LayoutFault::None; }
};

LayoutCheck checkLayout(const ScrewLayout& layout);

// The order the screws are set in: a screw that moves a group comes after every screw that
// acts inside one of its sides; otherwise the listed order. Indices into layout.screws.
std::vector<int> guideOrder(const ScrewLayout& layout);

}  // namespace zk::guide
