/*
 * Builds the preset screw layouts, checks a layout for faults and works out the sequence in which
 * its screws are set. All of it rests on CylinderSet, which keeps one bit per cylinder, so that
 * joining, overlap and containment are plain bit operations. checkLayout stops at the first fault
 * it meets. guideOrder does not call it and returns every index once even for a layout that would
 * be refused.
 */
#include "guide/screw_layout.h"

#include <QString>
#include <set>

namespace zk::guide {
namespace {

bool validCylinder(int cylinder) {
    return cylinder >= 1 && cylinder <= kCylinders;
}

// Cylinder 1 is bit 0, so cylinder 3 gives binary 100. The caller checks the range first, as a
// shift by a negative count is undefined.
std::uint8_t bitOf(int cylinder) {
    return static_cast<std::uint8_t>(1u << (cylinder - 1));
}

// Characters of a UTF-8 name (continuation bytes not counted); -1 when it is not UTF-8 or
// holds a control character.
int nameLength(const std::string& name) {
    const QByteArray bytes = QByteArray::fromStdString(name);
    // Malformed bytes decode to the replacement character, so encoding the text again gives
    // different bytes.
    if (QString::fromUtf8(bytes).toUtf8() != bytes) return -1;
    int length = 0;
    for (const char ch : name) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte < 0x20 || byte == 0x7F) return -1;
        // Continuation bytes have the form 10xxxxxx. "Ä" is C3 84 and counts once, for its C3.
        if ((byte & 0xC0) != 0x80) ++length;
    }
    return length;
}

std::string letter(int index) {
    return std::string(1, static_cast<char>('A' + index));
}

// The screw acts inside one side of the group screw.
bool actsInside(const Screw& inner, const Screw& group) {
    // In the linked-four layout A reaches {1, 2}, which is one side of C, so A acts inside C. C
    // reaches all four cylinders and fits in no side of A.
    const CylinderSet reach = inner.side.joined(inner.against);
    return reach.within(group.side) || reach.within(group.against);
}

}  // namespace

CylinderSet::CylinderSet(std::initializer_list<int> cylinders) {
    for (const int c : cylinders) add(c);
}

bool CylinderSet::contains(int cylinder) const {
    return validCylinder(cylinder) && (bits_ & bitOf(cylinder)) != 0;
}

void CylinderSet::add(int cylinder) {
    if (validCylinder(cylinder)) bits_ |= bitOf(cylinder);
}

int CylinderSet::count() const {
    return static_cast<int>(list().size());
}

std::vector<int> CylinderSet::list() const {
    std::vector<int> out;
    for (int c = 1; c <= kCylinders; ++c)
        if (contains(c)) out.push_back(c);
    return out;
}

CylinderSet CylinderSet::joined(CylinderSet other) const {
    CylinderSet out = *this;
    out.bits_ |= other.bits_;
    return out;
}

ScrewLayout twoCylinderLayout() {
    return {Preset::TwoCylinders, {{"A", {1}, {2}}}};
}

ScrewLayout bypassLayout(int cylinders, int referenceCylinder) {
    ScrewLayout layout{Preset::Bypass, {}};
    // A refused request still carries the Bypass preset, but without screws, which checkLayout
    // reports as NoScrews.
    if (cylinders < 3 || cylinders > kCylinders) return layout;
    if (referenceCylinder < 1 || referenceCylinder > cylinders) return layout;
    for (int c = 1; c <= cylinders; ++c) {
        if (c == referenceCylinder) continue;
        // The letter follows the screws made so far, not the cylinder, so skipping the reference
        // leaves no gap: four cylinders with reference 2 give A for 1, B for 3 and C for 4.
        const int index = static_cast<int>(layout.screws.size());
        layout.screws.push_back({letter(index), {c}, {referenceCylinder}});
    }
    return layout;
}

ScrewLayout linkedFourLayout() {
    return {Preset::LinkedFour, {{"A", {1}, {2}}, {"B", {3}, {4}}, {"C", {1, 2}, {3, 4}}}};
}

LayoutCheck checkLayout(const ScrewLayout& layout) {
    if (layout.screws.empty()) return {LayoutFault::NoScrews, -1};
    if (layout.screws.size() > static_cast<std::size_t>(kMaxScrews))
        return {LayoutFault::TooManyScrews, -1};
    std::set<std::string> names;
    for (std::size_t i = 0; i < layout.screws.size(); ++i) {
        const Screw& s = layout.screws[i];
        const int index = static_cast<int>(i);
        const int length = nameLength(s.name);
        if (length < 1 || length > kMaxNameLength) return {LayoutFault::BadName, index};
        // The later of two equal names is the one reported. Names compare byte for byte, so "A"
        // and "a" may stand together.
        if (!names.insert(s.name).second) return {LayoutFault::DuplicateName, index};
        if (s.side.empty() || s.against.empty()) return {LayoutFault::EmptySide, index};
        if (s.side.overlaps(s.against)) return {LayoutFault::OverlapSides, index};
    }
    return {};
}

std::vector<int> guideOrder(const ScrewLayout& layout) {
    const std::size_t n = layout.screws.size();
    std::vector<int> order;
    std::vector<bool> placed(n, false);
    // A screw is ready once no unplaced screw acts inside it; those already placed no longer hold
    // it back.
    const auto ready = [&](std::size_t i) {
        for (std::size_t j = 0; j < n; ++j)
            if (j != i && !placed[j] && actsInside(layout.screws[j], layout.screws[i]))
                return false;
        return true;
    };
    // For a sound layout acting inside is a strict subset of the reach, so some screw is always
    // ready; screws with an empty side could wait for each other, and then the first one goes.
    for (std::size_t round = 0; round < n; ++round) {
        // n stands for "none found yet" and ends both searches at the first hit. Starting again
        // from index 0 each round keeps the listed order among ready screws. With linked-four
        // listed as C, A, B, C waits for both others and the result is 1, 2, 0.
        std::size_t next = n;
        for (std::size_t i = 0; i < n && next == n; ++i)
            if (!placed[i] && ready(i)) next = i;
        // Runs only when no screw was ready. It makes next a valid index before placed[next] is
        // written.
        for (std::size_t i = 0; i < n && next == n; ++i)
            if (!placed[i]) next = i;
        placed[next] = true;
        order.push_back(static_cast<int>(next));
    }
    return order;
}

}  // namespace zk::guide
