/*
 * Drives a HistoryKeeper against a real temporary folder and judges it by what can be read back
 * from the journal there. A test builds a snapshot, reading or fault list, hands it to the keeper,
 * then turns the stored entries into typed values again, so keeping, writing and parsing are
 * checked together. The fixture's folder string is the state the keeper and the reading helper
 * share: reassigning it moves both at once. Sources for liveness and layout are lambdas over local
 * variables, which lets a test change its mind between two calls. The last test needs no folder
 * and checks which tag and step pairs count as a finished fault result.
 */
#include "history/history_keeper.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace zk::history {
namespace {

// Peaks are 200 plus the deviation, so {9, -9, 0, 0} gives 209 and 191. Channels 3 and 4 are
// inactive and their deviation is forced to 0. A snapshot is either logged or ready here, never
// both, which the automatic keeping depends on.
zk::vacuum::VacuumSnapshot snapshot(bool ready, std::array<int, 4> deviations = {3, -2, 0, 0}) {
    zk::vacuum::VacuumSnapshot s;
    s.rpm = 1260;
    s.referenceChannel = 0;
    s.ready = ready;
    s.logged = !ready;
    for (int j = 0; j < 4; ++j)
        s.channels[j] = {j < 2, 200 + deviations[j], j < 2 ? deviations[j] : 0};
    return s;
}

// The order of the members matters: folder is initialised from dir, so dir must be declared first.
// The temporary directory is removed together with the fixture.
class KeeperTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QString folder = dir.path();
    // The lambda returns the member and not a copy taken at construction, so a test can redirect
    // the keeper by assigning folder. The second lambda is a fixed clock, which makes the stored
    // time predictable.
    HistoryKeeper keeper{[this] { return folder; },
                         [] { return QDateTime(QDate(2026, 3, 17), QTime(9, 30, 12, 345)); }};
    // Reads from disk on each call and from the current folder, so it sees what was really written
    // and not what the keeper remembers.
    std::vector<Entry> read() { return readJournal(folder).entries; }
};

TEST_F(KeeperTest, keptStatesCarryTheShownNumbers) {
    ASSERT_TRUE(keeper.keepBefore(snapshot(false, {9, -9, 0, 0})));
    ASSERT_TRUE(keeper.keepAfter(snapshot(false, {1, -1, 0, 0})));
    const auto entries = read();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].kind, EntryKind::Before);
    // Nineteen characters cover date and time down to the second; an offset or zone mark behind
    // them would not disturb the comparison.
    EXPECT_EQ(entries[0].time.toString(Qt::ISODate).left(19), "2026-03-17T09:30:12");
    const auto before = keptStateFrom(entries[0].values);
    const auto after = keptStateFrom(entries[1].values);
    // Both must hold a value before the lines below dereference them, hence ASSERT and not EXPECT.
    ASSERT_TRUE(before && after);
    EXPECT_EQ(before->channels[0].deviation, 9);
    // 200 - 9 = 191: the peak survives next to the deviation and is not recomputed from it.
    EXPECT_EQ(before->channels[1].peak, 191);
    EXPECT_FALSE(before->channels[2].active);
    EXPECT_EQ(before->rpm, 1260);
    EXPECT_FALSE(before->withinTolerance());
    EXPECT_TRUE(after->withinTolerance());
    EXPECT_FALSE(after->automatic);
}

// One snapshot on the way through a log run.
struct Step {
    // The cases use -1 for a snapshot that has no speed.
    int rpm;
    bool ready;
    std::uint32_t logRun = 1;
    bool live = true;
};

// Feeds each case's snapshots to watch() in order and compares the speeds of the entries that
// reach the journal. The speed serves as the fingerprint of a snapshot: in the first case 1320 is
// the last one before ready turns true, so it is kept and the 2460 that arrives with ready is not.
TEST_F(KeeperTest, theAutomaticAfterIsTheLastSteadyStateBeforeTheRunEnded) {
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<int> keptRpm;
    };
    // In the second case the log run stays 1 through two ready phases, so just the first one
    // yields an entry (1200). The run number 2 then allows another, 1300.
    const Case cases[] = {
        {"the throttle blip that ends the run is not kept",
         {{1200, false}, {1260, false}, {1320, false}, {2460, true}, {2460, true}},
         {1320}},
        {"once per start of the log, however often READY! shows",
         {{1200, false},
          {2460, true},
          {1200, false},
          {2400, true},
          {1300, false, 2},
          {2500, true, 2}},
         {1200, 1300}},
        {"nothing while a recording plays", {{1200, false, 1, false}, {2460, true, 1, false}}, {}},
        {"a run that played back does not lend its values to a live one",
         {{1500, false, 1, false}, {1200, false, 2, true}, {2460, true, 2, true}},
         {1200}},
        {"no steady state with a speed: nothing to keep", {{-1, false}, {2460, true}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir caseDir;
        folder = caseDir.path();
        // A fresh keeper per case, because it remembers earlier snapshots and log runs between
        // calls. It shares the fixture's folder, which now points at the case's own directory, so
        // read() finds this case's entries alone.
        HistoryKeeper k{[this] { return folder; }};
        bool live = true;
        k.setLiveSource([&] { return live; });
        for (const Step& step : c.steps) {
            zk::vacuum::VacuumSnapshot s = snapshot(step.ready);
            s.rpm = step.rpm;
            s.logRun = step.logRun;
            // Must be set before watch(), which consults the live source through the reference
            // captured above.
            live = step.live;
            // An empty optional means there was nothing to keep at this step; a filled one carries
            // the outcome of the write, which has to be a success.
            if (const auto r = k.watch(s)) {
                EXPECT_TRUE(*r);
            }
        }
        std::vector<int> kept;
        for (const Entry& e : read()) {
            EXPECT_EQ(e.kind, EntryKind::After);
            const auto state = keptStateFrom(e.values);
            ASSERT_TRUE(state);
            EXPECT_TRUE(state->automatic);
            kept.push_back(state->rpm);
        }
        // Comparing the whole list catches a surplus entry and a wrong order as well as a wrong
        // speed.
        EXPECT_EQ(kept, c.keptRpm);
    }
}

// The tester sends the peaks ("*MAX") before each block: the snapshot after the "*MAX" pairs the
// new peaks with the previous block's speed, and only the block itself is the log's moment.
TEST_F(KeeperTest, theAutomaticAfterNeverMixesTheSpeedOfOneMomentWithThePeaksOfAnother) {
    // Deviations are measured from a fixed 123, so a peak of 121 gives -2. Unlike snapshot(),
    // logged and ready are set separately, which allows a snapshot that is neither.
    auto at = [](int rpm, std::array<int, 4> peaks, bool logged, bool ready) {
        zk::vacuum::VacuumSnapshot s;
        s.rpm = rpm;
        s.logRun = 1;
        s.logged = logged;
        s.ready = ready;
        for (int j = 0; j < 4; ++j) s.channels[j] = {true, peaks[j], peaks[j] - 123};
        return s;
    };
    const std::array<int, 4> fast{121, 126, 118, 129}, idle{150, 155, 147, 158};
    keeper.watch(at(3960, fast, true, false));
    // The dangerous moment: new peaks with the old speed, and logged is false. If the keeper took
    // this one as the last steady state, channel 1 would be stored as 150 at 3960 instead of 121.
    keeper.watch(at(3960, idle, false, false));
    ASSERT_TRUE(keeper.watch(at(1140, idle, false, true)));
    const auto entries = read();
    ASSERT_EQ(entries.size(), 1u);
    const auto kept = keptStateFrom(entries[0].values);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->rpm, 3960);
    for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(kept->channels[j].peak, fast[j]) << "channel " << j + 1;
        EXPECT_EQ(kept->channels[j].deviation, fast[j] - 123) << "channel " << j + 1;
    }
}

// With the live source returning false, all three ways of keeping must report NotLive and leave
// the journal empty. Flipping the variable is enough to make them work again, so the source is
// asked at each call and not once when it is set.
TEST_F(KeeperTest, withoutLiveValuesNothingIsKeptAndTheReasonIsTold) {
    bool live = false;
    keeper.setLiveSource([&] { return live; });
    zk::modes::InstrumentReading reading;
    reading.instrument = zk::modes::Instrument::Voltmeter;
    reading.value = "13,8";
    EXPECT_EQ(keeper.keepBefore(snapshot(false)).error, AppendError::NotLive);
    EXPECT_EQ(keeper.keepAfter(snapshot(false)).error, AppendError::NotLive);
    EXPECT_EQ(keeper.keepReading(reading).error, AppendError::NotLive);
    EXPECT_TRUE(read().empty());
    live = true;
    EXPECT_TRUE(keeper.keepBefore(snapshot(false)));
    EXPECT_TRUE(keeper.keepReading(reading));
    EXPECT_EQ(read().size(), 2u);
}

// The keeper asks for the folder on each call, so two entries kept in a row can land in two
// journals. Once the folder has been removed the call fails with FolderMissing; it is not created
// anew.
TEST_F(KeeperTest, entriesGoToTheFolderChosenAtThatMoment) {
    const QString other = QDir(dir.path()).filePath("other");
    const QString bike = QDir(dir.path()).filePath("3");
    ASSERT_TRUE(QDir().mkpath(other) && QDir().mkpath(bike));
    folder = other;
    ASSERT_TRUE(keeper.keepBefore(snapshot(false)));
    folder = bike;
    ASSERT_TRUE(keeper.keepAfter(snapshot(false)));
    EXPECT_EQ(readJournal(other).entries.size(), 1u);
    EXPECT_EQ(readJournal(bike).entries.size(), 1u);
    QDir(bike).removeRecursively();
    const AppendResult r = keeper.keepAfter(snapshot(false));
    EXPECT_EQ(r.error, AppendError::FolderMissing);
}

TEST_F(KeeperTest, theListenerHearsOnlyOfEntriesOnDisk) {
    int heard = 0;
    keeper.setKeptListener([&](const Entry&) { ++heard; });
    ASSERT_TRUE(keeper.keepBefore(snapshot(false)));
    // This folder is never created, so the next call fails and the count must stay at 1.
    folder = QDir(dir.path()).filePath("gone");
    EXPECT_FALSE(keeper.keepAfter(snapshot(false)));
    EXPECT_EQ(heard, 1);
}

// Readings and fault lists share one journal with the states and come back in the order kept.
// Values stay text, so the decimal comma of "3,1" is preserved, and the instrument is stored as a
// word.
TEST_F(KeeperTest, faultListsAndReadingsAreKept) {
    zk::modes::InstrumentReading reading;
    reading.instrument = zk::modes::Instrument::BrakeFluid;
    reading.value = "3,1";
    reading.verdict = "Wechseln";
    ASSERT_TRUE(keeper.keepReading(reading));
    ASSERT_TRUE(keeper.keepFaults({FaultList::AbsRead, {"C1095 Pumpenmotor", "C1241"}}));
    const auto entries = read();
    ASSERT_EQ(entries.size(), 2u);
    const auto r = keptReadingFrom(entries[0].values);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->instrument, "brake-fluid");
    EXPECT_EQ(r->value, "3,1");
    EXPECT_EQ(r->verdict, "Wechseln");
    const auto f = keptFaultsFrom(entries[1].values);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->list, FaultList::AbsRead);
    EXPECT_EQ(f->lines, (QStringList{"C1095 Pumpenmotor", "C1241"}));
}

// Keeps four states while the layout source changes from nothing to two cylinders, then passes a
// different layout explicitly. The differences follow from the deviations: 9 - (-9) = 18, 2 - (-1)
// = 3 and 1 - (-1) = 2.
TEST_F(KeeperTest, whileALayoutIsKnownEveryKeptStateCarriesEachScrewsDifference) {
    std::optional<zk::guide::ScrewLayout> layout;
    keeper.setLayoutSource([&] { return layout; });
    ASSERT_TRUE(keeper.keepBefore(snapshot(false, {9, -9, 0, 0})));
    layout = zk::guide::twoCylinderLayout();
    ASSERT_TRUE(keeper.keepBefore(snapshot(false, {9, -9, 0, 0})));
    ASSERT_TRUE(keeper.keepAfter(snapshot(false, {2, -1, 0, 0})));
    // The guide's own layout, whatever the vehicle's file says; channels 3 and 4 are off.
    ASSERT_TRUE(
        keeper.keepGuidedAfter(snapshot(false, {1, -1, 0, 0}), zk::guide::linkedFourLayout()));
    struct Kept {
        std::vector<std::string> names;
        std::vector<std::optional<double>> differences;
        bool guided;
    };
    // One row per keep call, in order. In the last row B and C both need channel 3 or 4, so they
    // are listed by name but have no difference.
    const Kept expected[] = {
        {{}, {}, false},
        {{"A"}, {18.0}, false},
        {{"A"}, {3.0}, false},
        {{"A", "B", "C"}, {2.0, std::nullopt, std::nullopt}, true},
    };
    const auto entries = read();
    ASSERT_EQ(entries.size(), std::size(expected));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        const auto state = keptStateFrom(entries[i].values);
        ASSERT_TRUE(state);
        Kept got{{}, {}, state->guided};
        for (const KeptScrew& s : state->screws) {
            got.names.push_back(s.screw.name);
            got.differences.push_back(s.mbar);
        }
        EXPECT_EQ(got.names, expected[i].names);
        EXPECT_EQ(got.differences, expected[i].differences);
        EXPECT_EQ(got.guided, expected[i].guided);
        EXPECT_FALSE(state->automatic);
    }
    // A guided state is held to the same live condition as the others.
    keeper.setLiveSource([] { return false; });
    EXPECT_EQ(keeper.keepGuidedAfter(snapshot(false), zk::guide::twoCylinderLayout()).error,
              AppendError::NotLive);
}

// A tag alone is not enough: *M20 counts at step 3, the other three known tags at step 1. Other
// steps, and a tag such as *M07, give no result.
TEST(FaultResult, onlyTheEndOfASequenceIsAResult) {
    struct Case {
        const char* tag;
        const char* step;
        std::optional<FaultList> list;
    };
    const Case cases[] = {
        {"*M20", "3", FaultList::MotronicRead},
        {"*M20", "1", std::nullopt},
        {"*M20", "2", std::nullopt},
        {"*M20", "5", std::nullopt},
        {"*M30", "1", FaultList::MotronicClear},
        {"*M30", "0", std::nullopt},
        {"*M400", "1", FaultList::AbsRead},
        {"*M400", "0", std::nullopt},
        {"*M400", "2", std::nullopt},
        {"*M500", "1", FaultList::AbsClear},
        {"*M500", "0", std::nullopt},
        {"*M07", "1", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = faultResultOf(c.tag, c.step, {"P0301"});
        EXPECT_EQ(got.has_value(), c.list.has_value()) << c.tag << " " << c.step;
        // The table's empty rows end with the check above; where there is a result, the lines
        // handed in must come out unchanged.
        if (got && c.list) {
            EXPECT_EQ(got->list, *c.list) << c.tag;
            EXPECT_EQ(got->lines, QStringList{"P0301"});
        }
    }
}

}  // namespace
}  // namespace zk::history
