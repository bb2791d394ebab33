// The simulated engine's adjusting screws: which bodies each one moves, and by how much.
#include <gtest/gtest.h>

#include "sim/engine.h"
#include "sim/throttle_linkage.h"

namespace zk::sim {
namespace {

// One row: a linkage, the screw to turn and the shift in mbar expected on each body. All zeros
// marks a screw the linkage does not have.
struct TurnCase {
    const char* what;
    ThrottleLinkage linkage;
    const char* screw;
    double turns;
    std::array<double, 4> shifts;
};

// One turn moves a body by 4 mbar in most rows, and the amount scales with the turns: B by 2 gives
// 8 and -8. Screw C of the linked four moves whole pairs, and the two bodies of a pair by slightly
// different amounts. A bypass linkage has no screw for its reference body, and the letters skip it
// without a gap: with reference 2 of four, B belongs to body 3.
TEST(ThrottleLinkage, EachScrewMovesTheBodiesItsLinkageMoves) {
    const std::vector<TurnCase> cases{
        {"two cylinders", ThrottleLinkage::twoCylinders(), "A", 1, {4, -4, 0, 0}},
        {"linked four, 1 against 2", ThrottleLinkage::linkedFour(), "A", -0.5, {-2, 2, 0, 0}},
        {"linked four, 3 against 4", ThrottleLinkage::linkedFour(), "B", 2, {0, 0, 8, -8}},
        {"linked four, the pairs", ThrottleLinkage::linkedFour(), "C", 1, {4, 3.4, -4, -3.6}},
        {"bypass on body 3 of four, reference 2",
         ThrottleLinkage::bypass(4, 2),
         "B",
         1,
         {0, 0, 4, 0}},
        {"bypass on body 2 of three, reference 1",
         ThrottleLinkage::bypass(3, 1),
         "A",
         -1,
         {0, -4, 0, 0}},
        {"a screw the engine does not have", ThrottleLinkage::linkedFour(), "D", 1, {0, 0, 0, 0}},
    };
    // Each row is copied because turn changes the linkage it is called on.
    for (TurnCase c : cases) {
        const bool known = c.linkage.turn(c.screw, c.turns);
        // The expected answer is derived from the shifts, so a row with a known screw must expect
        // at least one shift that is not zero.
        EXPECT_EQ(known, (c.shifts != std::array<double, 4>{})) << c.what;
        const auto shifts = c.linkage.shifts();
        for (std::size_t b = 0; b < 4; ++b)
            EXPECT_NEAR(shifts[b], c.shifts[b], 1e-9) << c.what << ", body " << b + 1;
    }
    EXPECT_EQ(ThrottleLinkage::bypass(4, 4).names(), (std::vector<std::string>{"A", "B", "C"}));
}

TEST(ThrottleLinkage, TurnsAddUp) {
    ThrottleLinkage l = ThrottleLinkage::twoCylinders();
    l.turn("A", 1.5);
    l.turn("A", -0.25);
    EXPECT_NEAR(l.shifts()[0], 5.0, 1e-9);
    // An exact comparison works here because 1.5, 0.25 and 1.25 have exact binary forms. At 4 mbar
    // a turn, 1.25 turns give the 5.0 above.
    EXPECT_EQ(l.turnsOf("A"), 1.25);
    // A missing screw yields no value, which keeps it apart from a screw that has not been turned.
    EXPECT_EQ(l.turnsOf("B"), std::nullopt);
}

TEST(ThrottleLinkage, TheEngineHasTheScrewsItsOptionsChooseAndTurnsThemByName) {
    struct Case {
        LinkageChoice choice;
        int channels;
        std::vector<std::string> names;
        const char* turned;
        std::array<int, 4> shift;  // mbar per body after one turn of `turned`
    };
    // An empty choice leaves the linkage to the number of channels: two give one screw, three give
    // a bypass screw for each body but the first, four give the linked set, and one gives none.
    const std::vector<Case> table{
        {{}, 2, {"A"}, "A", {4, -4, 0, 0}},
        {{}, 3, {"A", "B"}, "B", {0, 0, 4, 0}},
        {{}, 4, {"A", "B", "C"}, "B", {0, 0, 4, -4}},
        {{}, 1, {}, "A", {0, 0, 0, 0}},
        {{LinkageKind::Bypass, 3}, 4, {"A", "B", "C"}, "C", {0, 0, 0, 4}},
        {{LinkageKind::TwoCylinders, 1}, 4, {"A"}, "A", {4, -4, 0, 0}},
        {{LinkageKind::None, 1}, 4, {}, "A", {0, 0, 0, 0}},
    };
    for (const Case& c : table) {
        Options options;
        options.channels = c.channels;
        options.screws = c.choice;
        Random random(1);
        Engine engine(options, random);
        EXPECT_EQ(engine.screwNames(), c.names) << c.channels;
        // Peaks are noted before the turn, so the row states only the change and does not depend
        // on the engine's base level.
        std::array<int, 4> level{};
        for (int b = 0; b < 4; ++b) level[b] = engine.peak(b);
        // This expects success whenever the engine has a screw at all, so a row with names must
        // turn one of them.
        EXPECT_EQ(engine.turnScrew(c.turned, 1.0), !c.names.empty()) << c.channels;
        for (int b = 0; b < 4; ++b)
            EXPECT_EQ(engine.peak(b) - level[b], c.shift[b]) << c.channels << ", body " << b + 1;
    }
}

TEST(ThrottleLinkage, EnginePeaksFollowTheScrewsFullyAtIdleLessWhenTheThrottlesOpen) {
    Options options;
    options.rpm = 1200;
    options.channels = 2;
    Random random(1);
    Engine engine(options, random);
    const int level = engine.peak(0);
    // linkage() gives access to the engine's own linkage, so the assignment replaces it and the
    // turn below acts on the engine at once.
    engine.linkage() = ThrottleLinkage::twoCylinders();
    engine.linkage().turn("A", 2.5);  // 10 mbar
    EXPECT_EQ(engine.peak(0), level + 10);
    EXPECT_EQ(engine.peak(1), level - 10);

    engine.setRpm(2400);
    // The base level here is 136. The same 2.5 turns that shifted the peaks by 10 mbar at 1200 rpm
    // now shift them by 5, giving 141 and 131.
    const int level2400 = 160 - 24;
    EXPECT_EQ(engine.peak(0), level2400 + 5);
    EXPECT_EQ(engine.peak(1), level2400 - 5);
}

}  // namespace
}  // namespace zk::sim
