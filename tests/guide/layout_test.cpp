// The presets, the checks a layout must pass and the order the screws are set in.
#include <gtest/gtest.h>

#include "guide/screw_layout.h"

namespace zk::guide {
namespace {

TEST(ScrewLayout, PresetsLinkTheBodiesAsTheManualsDo) {
    const ScrewLayout two = twoCylinderLayout();
    ASSERT_EQ(two.screws.size(), 1u);
    EXPECT_EQ(two.screws[0], (Screw{"A", {1}, {2}}));

    const ScrewLayout linked = linkedFourLayout();
    ASSERT_EQ(linked.screws.size(), 3u);
    EXPECT_EQ(linked.screws[0], (Screw{"A", {1}, {2}}));
    EXPECT_EQ(linked.screws[1], (Screw{"B", {3}, {4}}));
    EXPECT_EQ(linked.screws[2], (Screw{"C", {1, 2}, {3, 4}}));

    // The second argument is the reference body, which ends up on the against side of each screw.
    // The letters go to the other bodies in rising order: with reference 3, bodies 1, 2 and 4 get
    // A, B and C.
    const ScrewLayout bypass = bypassLayout(4, 3);
    ASSERT_EQ(bypass.screws.size(), 3u);
    EXPECT_EQ(bypass.screws[0], (Screw{"A", {1}, {3}}));
    EXPECT_EQ(bypass.screws[1], (Screw{"B", {2}, {3}}));
    EXPECT_EQ(bypass.screws[2], (Screw{"C", {4}, {3}}));
    EXPECT_EQ(bypassLayout(3, 1).screws, (std::vector<Screw>{{"A", {2}, {1}}, {"B", {3}, {1}}}));

    for (const ScrewLayout& layout : {two, linked, bypass, bypassLayout(3, 3)})
        EXPECT_TRUE(checkLayout(layout)) << static_cast<int>(layout.preset);
}

// An impossible request yields a layout without screws, which checkLayout would then refuse as
// NoScrews.
TEST(ScrewLayout, BypassPresetNeedsThreeOrFourBodiesAndAReferenceAmongThem) {
    EXPECT_TRUE(bypassLayout(2, 1).screws.empty());
    EXPECT_TRUE(bypassLayout(5, 1).screws.empty());
    EXPECT_TRUE(bypassLayout(3, 4).screws.empty());
    EXPECT_TRUE(bypassLayout(4, 0).screws.empty());
}

TEST(ScrewLayout, CylinderSetTakesOnlyCylindersOneToFour) {
    // 0, 5 and -1 are dropped silently and the second 4 changes nothing, so {1, 4} stays with a
    // count of 2.
    CylinderSet set{0, 1, 4, 5, -1, 4};
    EXPECT_EQ(set.list(), (std::vector<int>{1, 4}));
    EXPECT_EQ(set.count(), 2);
    EXPECT_FALSE(set.contains(0));
    EXPECT_FALSE(set.contains(5));
    EXPECT_TRUE(CylinderSet({1}).within(set));
    EXPECT_FALSE(CylinderSet({1, 2}).within(set));
    EXPECT_TRUE(CylinderSet({2, 4}).overlaps(set));
    EXPECT_FALSE(CylinderSet({2, 3}).overlaps(set));
}

struct CheckCase {
    const char* what;
    std::vector<Screw> screws;
    LayoutFault fault;
    int screw;
};

TEST(ScrewLayout, CheckNamesTheFaultAndTheScrew) {
    // All nine share a name, yet TooManyScrews is expected, so the count has to be checked before
    // the names.
    const std::vector<Screw> nine(9, Screw{"A", {1}, {2}});
    // For a repeated name the later screw is at fault, index 2 in A, B, A. Length counts
    // characters, not bytes: sixteen umlauts take 32 bytes and pass. In "\xC3(" the first byte
    // announces a continuation byte, which the bracket is not.
    const std::vector<CheckCase> cases{
        {"sound custom layout", {{"A", {1}, {2, 3}}, {"Vorn", {4}, {1}}}, LayoutFault::None, -1},
        {"no screws", {}, LayoutFault::NoScrews, -1},
        {"nine screws", nine, LayoutFault::TooManyScrews, -1},
        {"empty name", {{"A", {1}, {2}}, {"", {3}, {4}}}, LayoutFault::BadName, 1},
        {"name with a line break", {{"A\nB", {1}, {2}}}, LayoutFault::BadName, 0},
        {"name not UTF-8", {{"\xC3(", {1}, {2}}}, LayoutFault::BadName, 0},
        {"name of 17 characters", {{"ABCDEFGHIJKLMNOPQ", {1}, {2}}}, LayoutFault::BadName, 0},
        {"16 umlauts are 16 characters",
         {{"\xC3\xB6\xC3\xB6\xC3\xB6\xC3\xB6\xC3\xB6\xC3\xB6\xC3\xB6\xC3\xB6\xC3\xB6\xC3\xB6\xC3"
           "\xB6\xC3\xB6\xC3\xB6\xC3\xB6\xC3\xB6\xC3\xB6",
           {1},
           {2}}},
         LayoutFault::None,
         -1},
        {"same name twice",
         {{"A", {1}, {2}}, {"B", {3}, {4}}, {"A", {1, 2}, {3, 4}}},
         LayoutFault::DuplicateName,
         2},
        {"empty side", {{"A", {}, {2}}}, LayoutFault::EmptySide, 0},
        {"empty against", {{"A", {1}, {2}}, {"B", {3}, {}}}, LayoutFault::EmptySide, 1},
        {"cylinder on both sides", {{"A", {1, 2}, {2, 3}}}, LayoutFault::OverlapSides, 0},
    };
    for (const CheckCase& c : cases) {
        const LayoutCheck check = checkLayout({Preset::Custom, c.screws});
        EXPECT_EQ(check.fault, c.fault) << c.what;
        EXPECT_EQ(check.screw, c.screw) << c.what;
    }
}

struct OrderCase {
    const char* what;
    std::vector<Screw> screws;
    // Indexes into screws, in the order they are to be set.
    std::vector<int> order;
};

TEST(ScrewLayout, GroupScrewsComeAfterTheScrewsInsideTheirGroups) {
    // A screw comes earlier when all its cylinders lie on one side of another. With C {1, 2}
    // against {3, 4} listed first, A uses 1 and 2 and B uses 3 and 4, so both precede it: 1, 2, 0.
    // In the reaching case H has one cylinder on each side of G, so the listed order stays. With
    // empty sides, E and F each lie inside the other; no order can satisfy both, and the listed
    // one is expected.
    const std::vector<OrderCase> cases{
        {"linked four as listed", linkedFourLayout().screws, {0, 1, 2}},
        {"linked four, middle screw listed first",
         {{"C", {1, 2}, {3, 4}}, {"A", {1}, {2}}, {"B", {3}, {4}}},
         {1, 2, 0}},
        {"bypass screws keep their order", bypassLayout(4, 2).screws, {0, 1, 2}},
        {"three against one after two against three",
         {{"G", {1, 2, 3}, {4}}, {"H", {2}, {3}}},
         {1, 0}},
        {"a screw inside the other side", {{"G", {1}, {2, 3, 4}}, {"H", {3}, {4}}}, {1, 0}},
        {"reaching across both sides is not inside",
         {{"G", {1, 2}, {3, 4}}, {"H", {2}, {3}}},
         {0, 1}},
        {"nested three deep, listed outside in",
         {{"Z", {1, 2, 3}, {4}}, {"Y", {1, 2}, {3}}, {"X", {1}, {2}}},
         {2, 1, 0}},
        {"overlapping screws keep their order", {{"P", {1}, {2}}, {"Q", {2}, {3}}}, {0, 1}},
        {"unsound screws with empty sides still get an order",
         {{"E", {1}, {}}, {"F", {1}, {}}},
         {0, 1}},
    };
    for (const OrderCase& c : cases)
        EXPECT_EQ(guideOrder({Preset::Custom, c.screws}), c.order) << c.what;
}

}  // namespace
}  // namespace zk::guide
