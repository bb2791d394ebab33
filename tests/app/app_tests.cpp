/*
 * Checks four parts of the program's start without opening a window: reading the command line,
 * keeping settings in an ini file, placing windows on screens, and making the data folders. The
 * command line and placement tests run tables of cases through one function each and name the
 * failing row with SCOPED_TRACE. The settings and folder tests work on real files in a
 * QTemporaryDir of their own, so no test sees another's files or the user's. The settings round
 * trip depends on its order: one store writes and syncs, a second reads back, and a third reads
 * values edited in between.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/command_line.h"
#include "app/data_folders.h"
#include "app/placement.h"
#include "app/settings_store.h"

using zk::app::CommandLine;

namespace {

// For a row with error set, link and port are not compared. The row with both --simulate and
// --port therefore requires a non-empty error and leaves open which link the parser settled on.
struct CommandLineCase {
    QStringList args;
    CommandLine::Link link;
    QString port;
    bool error;
};

// A bare word such as "extra" is an error, yet "-platform offscreen" has to pass, since Qt itself
// takes that option. The parser must therefore accept the option together with the word after it
// and still read the --simulate that follows.
TEST(CommandLine, optionsAreReadAndUnknownOnesRefused) {
    const CommandLineCase cases[] = {
        {{"zelkor2"}, CommandLine::Link::Auto, "", false},
        {{"zelkor2", "--simulate"}, CommandLine::Link::Simulate, "", false},
        {{"zelkor2", "--port", "/dev/pts/3"}, CommandLine::Link::Port, "/dev/pts/3", false},
        {{"zelkor2", "--port=/dev/ttyUSB0"}, CommandLine::Link::Port, "/dev/ttyUSB0", false},
        {{"zelkor2", "--port"}, CommandLine::Link::Auto, "", true},
        {{"zelkor2", "--simulate", "--port", "/x"}, CommandLine::Link::Port, "/x", true},
        {{"zelkor2", "--frobnicate"}, CommandLine::Link::Auto, "", true},
        {{"zelkor2", "extra"}, CommandLine::Link::Auto, "", true},
        {{"zelkor2", "-platform", "offscreen", "--simulate"},
         CommandLine::Link::Simulate,
         "",
         false},
    };
    for (const auto& c : cases) {
        const CommandLine cl = zk::app::parseCommandLine(c.args);
        SCOPED_TRACE(c.args.join(' ').toStdString());
        EXPECT_EQ(cl.error.isEmpty(), !c.error);
        if (!c.error) {
            EXPECT_EQ(cl.link, c.link);
            EXPECT_EQ(cl.port, c.port);
        }
    }
    EXPECT_TRUE(zk::app::parseCommandLine({"zelkor2", "--help"}).help);
    EXPECT_TRUE(zk::app::parseCommandLine({"zelkor2", "--version"}).version);
    EXPECT_TRUE(zk::app::parseCommandLine({"zelkor2", "--check-device"}).checkDevice);
}

// The temporary folder is new, so no ini file exists and each getter has to supply its own
// default. A placement has no default: it comes back as an empty optional.
TEST(SettingsStore, firstStartGivesGermanAndLineWidthOne) {
    QTemporaryDir dir;
    zk::app::SettingsStore store(dir.filePath("Voltiga2.ini"));
    const auto v = store.form1Values();
    EXPECT_EQ(v.language, 0);
    EXPECT_EQ(v.lineWidth, 1);
    EXPECT_EQ(v.logWidth, 1);
    EXPECT_FALSE(v.tone);
    EXPECT_FALSE(store.placement("Form1").has_value());
    EXPECT_EQ(store.remoteViewPort(), 8088);
    EXPECT_EQ(store.remoteViewAddress(), "");  // all interfaces
}

TEST(SettingsStore, storedValuesComeBackAndOutOfRangeValuesAreClamped) {
    QTemporaryDir dir;
    const QString file = dir.filePath("Voltiga2.ini");
    {
        zk::app::SettingsStore store(file);
        // The values go in as language, line width, log width and tone, as the reads in the next
        // block show. All four differ from the first-start defaults, so a value that was not
        // stored would be noticed.
        store.setForm1Values({1, 3, 2, true});
        store.setPlacement("Form1", {2, QRect(10, 20, 900, 600)});
        store.sync();
    }
    {
        zk::app::SettingsStore store(file);
        const auto v = store.form1Values();
        EXPECT_EQ(v.language, 1);
        EXPECT_EQ(v.lineWidth, 3);
        EXPECT_EQ(v.logWidth, 2);
        EXPECT_TRUE(v.tone);
        ASSERT_TRUE(store.placement("Form1").has_value());
        EXPECT_EQ(store.placement("Form1")->geometry, QRect(10, 20, 900, 600));
        EXPECT_EQ(store.placement("Form1")->state, 2);
    }
    {
        // Writes past the store, as a hand edit of the file would, so the bad values reach the
        // getters without passing through a setter. The keys must match the ones the store reads.
        QSettings raw(file, QSettings::IniFormat);
        raw.setValue("Form1/SpinEdit1.Value", 17);
        raw.setValue("Form1/JvImageComboBox1.ItemIndex", "garbage");
        raw.setValue("RemoteView/Port", 70000);
    }
    zk::app::SettingsStore store(file);
    EXPECT_EQ(store.form1Values().lineWidth, 3);
    // The language was stored as 1 before, so 0 shows that text which is no number gives the
    // default and not the earlier choice. Likewise port 70000, above the limit of 65535, gives the
    // default 8088 and not the nearest valid port.
    EXPECT_EQ(store.form1Values().language, 0);
    EXPECT_EQ(store.remoteViewPort(), 8088);
}

TEST(Placement, aWindowOffEveryScreenMovesOntoThePrimaryScreen) {
    // The first rectangle is the primary screen; the list after it holds every screen, the primary
    // one included.
    const zk::app::ScreenAreas two{QRect(0, 0, 1920, 1040),
                                   {QRect(0, 0, 1920, 1040), QRect(1920, 0, 1280, 1024)}};
    const zk::app::ScreenAreas one{QRect(0, 0, 1920, 1040), {QRect(0, 0, 1920, 1040)}};
    struct Case {
        const char* what;
        QRect stored;
        const zk::app::ScreenAreas& areas;
        QRect expected;
    };
    // A window counts as reachable by how much of it still shows: at (1800,900) a corner of
    // 120x140 remains and it stays put, while at (1900,1030) only 20x10 remains and it moves. A
    // moved window is centred on the primary screen: (1920-800)/2 = 560 and (1040-550)/2 = 245.
    // One larger than that screen is first cut to its size.
    const Case cases[] = {
        {"on the primary screen", QRect(100, 100, 800, 550), one, QRect(100, 100, 800, 550)},
        {"on the second screen", QRect(2000, 50, 800, 550), two, QRect(2000, 50, 800, 550)},
        {"second screen unplugged", QRect(2000, 50, 800, 550), one, QRect(560, 245, 800, 550)},
        {"mostly off the edge, a corner still reachable", QRect(1800, 900, 800, 550), one,
         QRect(1800, 900, 800, 550)},
        {"only a sliver left", QRect(1900, 1030, 800, 550), one, QRect(560, 245, 800, 550)},
        {"far off, hand-edited", QRect(-30000, -30000, 800, 550), one, QRect(560, 245, 800, 550)},
        {"larger than the screen and off it", QRect(5000, 0, 2500, 1200), one,
         QRect(0, 0, 1920, 1040)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(zk::app::onScreen(c.stored, c.areas), c.expected);
    }
}

TEST(Placement, aToolWindowGoesBesideTheWindowOnTheScreenHoldingIt) {
    const zk::app::ScreenAreas two{QRect(0, 0, 1920, 1040),
                                   {QRect(0, 0, 1920, 1040), QRect(1920, 0, 1280, 1024)}};
    const QSize panel(300, 200);
    struct Case {
        const char* what;
        QRect frame;
        QPoint expected;
    };
    // The gap between window and panel is 8 pixels: 100+800+8 = 908 on the right, 1000-300-8 = 692
    // on the left. On the second screen the left would give 2200-308 = 1892, which lies on the
    // other screen, so the panel goes to 1920. Vertically it follows the window's top but stays
    // within the screen: 1040-200 = 840 is the lowest top for a panel 200 high.
    const Case cases[] = {
        {"room on the right", QRect(100, 100, 800, 600), QPoint(908, 100)},
        {"no room on the right, room on the left", QRect(1000, 100, 800, 600), QPoint(692, 100)},
        {"filling the screen: at its left edge", QRect(0, 0, 1920, 1040), QPoint(0, 0)},
        {"no room on the second screen: its own left edge", QRect(2200, 50, 900, 600),
         QPoint(1920, 50)},
        {"low on the screen: lifted to fit", QRect(100, 950, 800, 80), QPoint(908, 840)},
        {"top above the screen: brought down", QRect(100, -40, 800, 600), QPoint(908, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(zk::app::besideWindow(c.frame, panel, two), c.expected);
    }
}

TEST(DataFolders, missingFoldersAreMadeAndExistingContentsStay) {
    QTemporaryDir docs;
    // Vehicles exists beforehand and its subfolder "other" does not, so one call has to cope with
    // both a folder already there and one to be made.
    QDir(docs.path()).mkpath("ZELKOR-II/Vehicles");
    QFile keep(docs.filePath("ZELKOR-II/Vehicles/keep.txt"));
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.write("x");
    keep.close();

    const auto f = zk::app::makeDataFolders(docs.path());
    EXPECT_TRUE(f.failed.isEmpty());
    EXPECT_EQ(f.data, docs.filePath("ZELKOR-II"));
    EXPECT_EQ(f.vehicles, docs.filePath("ZELKOR-II/Vehicles"));
    EXPECT_EQ(f.currentVehicle, docs.filePath("ZELKOR-II/Vehicles/other"));
    EXPECT_TRUE(QDir(f.currentVehicle).exists());
    EXPECT_TRUE(QFile::exists(docs.filePath("ZELKOR-II/Vehicles/keep.txt")));
}

TEST(DataFolders, aFolderThatCannotBeMadeIsReported) {
    QTemporaryDir docs;
    // A plain file of that name makes creating the folder fail for any user, root included, which
    // taking away write permission would not do.
    QFile blocker(docs.filePath("ZELKOR-II"));  // a file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const auto f = zk::app::makeDataFolders(docs.path());
    EXPECT_FALSE(f.failed.isEmpty());
}

}  // namespace
