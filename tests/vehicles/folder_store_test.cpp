// The vehicle folders on disk: numbering, listing order, deletion, and saves that cannot tear.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <future>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "vehicles/folder_order.h"
#include "vehicles/vehicle_store.h"

using namespace zk::vehicles;

namespace {

// Each test gets its own temporary directory, removed afterwards. tmp must be declared before
// store, whose initializer asks for its path.
class FolderStoreTest : public ::testing::Test {
  protected:
    QTemporaryDir tmp;
    QString root() const { return tmp.path() + "/Vehicles"; }
    FolderStore store{tmp.path() + "/Vehicles"};

    // The folder "other" is there in every test, so listings contain it and numbering has to pass
    // over it.
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(root() + "/other")); }
    void makeFolder(const QString& name) { ASSERT_TRUE(QDir(root()).mkpath(name)); }
    // The parent folder must exist already, and an existing file is overwritten. A failed ASSERT
    // leaves only this helper, not the calling test, which is also why the helper returns void.
    void writeFile(const QString& rel, const QByteArray& bytes) {
        QFile f(root() + "/" + rel);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The marker keeps a file that is missing apart from one that is empty.
    QByteArray readFile(const QString& rel) const {
        QFile f(root() + "/" + rel);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};

VehicleRecord car(const QString& model) {
    VehicleRecord r;
    r.model = model;
    r.owner = "Hans";
    r.kind = "2";
    return r;
}

}  // namespace

// 3 is the first number without a folder. Once it is made, 4 is taken as well, so the next is 5;
// "007" and "Other" take no number.
TEST_F(FolderStoreTest, NewVehicleTakesTheFirstGapAndIgnoresFilesAndOddNames) {
    for (const char* n : {"1", "2", "4", "007", "Other"}) makeFolder(n);
    const NewFolder made = store.createVehicleFolder();
    EXPECT_EQ(made.name, "3");
    EXPECT_TRUE(made.error.isEmpty());
    EXPECT_TRUE(QDir(root() + "/3").exists());
    EXPECT_EQ(store.createVehicleFolder().name, "5");
}

// Only a folder named by the number itself takes it: "007", "+7" or " 7" are other folders.
TEST_F(FolderStoreTest, NumberWrittenAnotherWayDoesNotTakeIt) {
    struct Case {
        QStringList folders;
        QString made;
    };
    const Case cases[] = {
        {{"1", "2", "3", "4", "5", "6", "007"}, "7"},
        {{"1", "2", "3", "4", "5", "6", "+7", " 7", "7 ", "07"}, "7"},
        {{"1", "2", "3", "4", "5", "6", "7", "0008"}, "8"},
    };
    int round = 0;
    for (const Case& c : cases) {
        // Each case needs a folder of its own, or the numbers made in an earlier round would count
        // as taken.
        const QString folder = tmp.path() + "/case" + QString::number(++round);
        for (const QString& name : c.folders) ASSERT_TRUE(QDir(folder).mkpath(name));
        FolderStore own(folder);
        EXPECT_EQ(own.createVehicleFolder().name.toStdString(), c.made.toStdString())
            << c.folders.join(',').toStdString();
    }
}

// Numbering looks at folders only, so it offers 3 although a file has that name. Creating the
// folder then fails, which must be reported as a path error and must leave the file as it was.
TEST_F(FolderStoreTest, FileNamedLikeTheFreeNumberFailsTheFolderCreation) {
    makeFolder("1");
    makeFolder("2");
    writeFile("3", "not a folder");
    EXPECT_EQ(store.GET_NUMBER().number, 3);
    const NewFolder made = store.createVehicleFolder();
    EXPECT_TRUE(made.name.isEmpty());
    EXPECT_EQ(made.error, kPathError);
    EXPECT_EQ(readFile("3"), "not a folder");
}

// When the numbers run out, both name and error are empty. A caller therefore has to check the
// name; an empty error alone does not mean a folder was made.
TEST_F(FolderStoreTest, TheLastNumberIsTakenThenNothingIsMadeAndNothingSaid) {
    for (int n = 1; n < kLastNumber; ++n) QDir(root()).mkdir(QString::number(n));
    NewFolder made = store.createVehicleFolder();
    EXPECT_EQ(made.name, "1999");
    EXPECT_TRUE(made.error.isEmpty());
    made = store.createVehicleFolder();  // now 1 to 1999 are all taken
    EXPECT_TRUE(made.name.isEmpty());
    EXPECT_TRUE(made.error.isEmpty());
    EXPECT_FALSE(QDir(root() + "/2000").exists());
}

TEST_F(FolderStoreTest, UnreadableVehiclesFolderIsANumberingError) {
    // The second argument stands in for reading the directory. No value means it could not be
    // read, which is different from an empty list: that would make 1 the free number.
    FolderStore unreadable(root(), [](const QString&) { return std::optional<QStringList>(); });
    const NewFolder made = unreadable.createVehicleFolder();
    EXPECT_EQ(made.error, kNumberError);
    EXPECT_TRUE(made.name.isEmpty());
    EXPECT_FALSE(unreadable.listFolders().listed);
    EXPECT_EQ(QDir(root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"other"});  // nothing made
}

// Names that are not numbers come first, then numbers by value, so 9 stands before 10. A sign or a
// leading space still counts as a number, while "12abc" has the value 12 but sorts as text.
TEST(FolderOrder, NumbersByValueOtherNamesAsText) {
    struct Case {
        QStringList in;
        QStringList want;
    };
    const Case cases[] = {
        {{"10", "9", "100", "1"}, {"1", "9", "10", "100"}},
        {{"5", "other", "2"}, {"other", "2", "5"}},
        {{"Kunde B", "Kunde A", "3"}, {"Kunde A", "Kunde B", "3"}},
        {{" 12", "-1", "+3"}, {"-1", "+3", " 12"}},
    };
    for (const Case& c : cases) {
        QStringList names = c.in;
        sortFolders(names);
        EXPECT_EQ(names, c.want) << c.in.join(',').toStdString();
    }
    EXPECT_EQ(folderKey("12abc").value, 12);
    EXPECT_FALSE(folderKey("12abc").numeric);
    EXPECT_TRUE(folderKey(" -4").numeric);
}

TEST(FolderOrder, SortingNamesThatMixDigitsAndLettersStaysAnOrder) {
    // "a5" vs "b3" by text, "b3" vs "4" and "4" vs "a5" by value would go round in a circle.
    QStringList names;
    // The remainders repeat, so the list holds many equal names besides the three kinds of name. A
    // comparison that is not a strict order could make the sort itself misbehave.
    for (int i = 0; i < 300; ++i)
        names << QString::number(i % 17) << QString("x%1").arg(i % 13)
              << QString("%1y").arg(i % 11);
    sortFolders(names);
    // Checks neighbours in reverse, so that equal names pass: neither comes before the other.
    for (qsizetype i = 1; i < names.size(); ++i)
        EXPECT_FALSE(folderBefore(names[i], names[i - 1])) << i;
}

// Listing and reading are separate steps. "leer" has no Data.zrf and is still listed, and only
// readRecord reports that nothing is there; the file "7" is not listed at all.
TEST_F(FolderStoreTest, ListingShowsEveryFolderInOrderReadersSkipThoseWithoutRecord) {
    for (const char* n : {"10", "9", "100", "Other", "leer"}) makeFolder(n);
    for (const char* n : {"10", "9", "100", "Other", "other"})
        writeFile(QString(n) + "/Data.zrf", "M\r\n");
    writeFile("7", "a file, not a folder");
    const FolderListing listing = store.listFolders();
    EXPECT_TRUE(listing.listed);
    // Names without a number sort as text by the locale, so only their place before 9 is fixed.
    EXPECT_EQ(listing.names.mid(3), (QStringList{"9", "10", "100"}));
    QStringList words = listing.names.mid(0, 3);
    // Sorted again by character code, where capitals come first, so the comparison does not depend
    // on the locale.
    words.sort();
    EXPECT_EQ(words, (QStringList{"Other", "leer", "other"}));
    EXPECT_FALSE(store.readRecord("leer").has_value());
    EXPECT_EQ(store.readRecord("Other")->model, "M");
}

// A "Data.zrf" that is a FIFO would wait for a writer that never comes: it is no record, and
// reading it returns at once. A reader that waited fails here after seconds, not never.
TEST_F(FolderStoreTest, ARecordThatIsAFifoIsSkippedWithoutWaiting) {
    makeFolder("1");
    const QByteArray fifo = QFile::encodeName(root() + "/1/Data.zrf");
    ASSERT_EQ(::mkfifo(fifo.constData(), 0644), 0);
    // Runs on another thread so that the test can stop waiting. The future's destructor and get()
    // both block until the read has ended, so a stuck read has to be released first.
    auto read = std::async(std::launch::async, [this] { return store.readRecord("1"); });
    const bool returned = read.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    if (!returned) {  // a writer lets the waiting open go on, so the test ends
        // O_NONBLOCK keeps this open from waiting itself: without a reader it fails at once, which
        // the check on fd allows for.
        const int fd = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
    }
    EXPECT_TRUE(returned) << "reading the record waited for a writer";
    EXPECT_FALSE(read.get().has_value());
    EXPECT_EQ(store.listFolders().names, (QStringList{"other", "1"}));
}

TEST_F(FolderStoreTest, MissingVehiclesFolderCannotBeListed) {
    FolderStore gone(tmp.path() + "/nowhere");
    EXPECT_FALSE(gone.listFolders().listed);
}

// The old file is longer than the new record, so a save that only wrote over its start would leave
// the tail of the old note behind.
TEST_F(FolderStoreTest, RecordRoundTripReplacesTheWholeFile) {
    makeFolder("1");
    writeFile("1/Data.zrf", "old\r\nx\r\nx\r\nx\r\nx\r\nx\r\n1\r\nlong old note\r\nmore\r\n");
    VehicleRecord r = car(" Golf GTI ");
    r.kind = "3";
    ASSERT_TRUE(store.writeRecord("1", r));
    // Empty fields keep their lines, because a field is known by its position: the owner is the
    // fifth line and the kind the seventh. Spaces around the model are removed.
    EXPECT_EQ(readFile("1/Data.zrf"), "Golf GTI\r\n\r\n\r\n\r\nHans\r\n\r\n3\r\n");
    // No helper file may remain beside the record after a save.
    EXPECT_EQ(QDir(root() + "/1").entryList(QDir::Files), QStringList{"Data.zrf"});
    // The file holds the trimmed model, so the expected record has to be trimmed too before
    // comparing.
    r.model = "Golf GTI";
    EXPECT_EQ(*store.readRecord("1"), r);
}

TEST_F(FolderStoreTest, SaveIntoAMissingFolderReportsFailure) {
    EXPECT_FALSE(store.writeRecord("42", car("Golf")));
    EXPECT_FALSE(QDir(root() + "/42").exists());
}

// Deleting removes the record and the logs but keeps Screen, and with it the vehicle's folder.
// That counts as success. Folder 5 has nothing to keep and disappears completely.
TEST_F(FolderStoreTest, DeletingKeepsMediaFoldersAndTheirFolder) {
    makeFolder("4/Screen");
    writeFile("4/Data.zrf", "M\r\n");
    writeFile("4/ZELKOR-II_LOG_2026-01-02_10_11_12.zlg", "*CHA...\r\n");
    writeFile("4/Screen/2026-01-02-10-11.jpg", "jpg");
    makeFolder("5");
    writeFile("5/Data.zrf", "M\r\n");

    EXPECT_TRUE(store.deleteVehicle("4"));
    EXPECT_TRUE(store.deleteVehicle("5"));

    EXPECT_EQ(QDir(root() + "/4").entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"Screen"});
    EXPECT_EQ(readFile("4/Screen/2026-01-02-10-11.jpg"), "jpg");
    EXPECT_FALSE(QDir(root() + "/5").exists());
    // Folder 4 remains for its pictures, so 4 stays taken: 1 is free now, and after 1 to 3 are
    // made the next number is 5.
    EXPECT_EQ(store.GET_NUMBER().number, 1);
    makeFolder("1");
    makeFolder("2");
    makeFolder("3");
    EXPECT_EQ(store.GET_NUMBER().number, 5);
}

TEST_F(FolderStoreTest, DeletingAMissingFolderReportsTheListingAndNamesLeaveTheRootAlone) {
    EXPECT_FALSE(store.deleteVehicle("77"));
    writeFile("keep.txt", "x");
    // These names are empty or lead to the root itself or above it. Deletion must refuse them
    // before it touches a file.
    for (const char* bad : {"", ".", "..", "../Vehicles", "1/.."})
        EXPECT_FALSE(store.deleteVehicle(bad));
    EXPECT_EQ(readFile("keep.txt"), "x");
}

TEST_F(FolderStoreTest, DeletingALinkedVehicleFolderRemovesTheLinkOnly) {
    const QString outside = tmp.path() + "/elsewhere";
    ASSERT_TRUE(QDir().mkpath(outside + "/Screen"));
    for (const char* name :
         {"/Data.zrf", "/ZELKOR-II_LOG_2026-01-02_10_11_12.zlg", "/Screen/a.jpg"}) {
        QFile f(outside + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep");
    }
    ASSERT_TRUE(QFile::link(outside, root() + "/6"));
    ASSERT_TRUE(store.readRecord("6").has_value());  // listed like any vehicle

    EXPECT_TRUE(store.deleteVehicle("6"));

    const QFileInfo link(root() + "/6");
    // exists() follows a link and is false when its target is gone, so isSymLink() is needed to
    // notice a link left behind.
    EXPECT_FALSE(link.exists() || link.isSymLink());
    for (const char* name :
         {"/Data.zrf", "/ZELKOR-II_LOG_2026-01-02_10_11_12.zlg", "/Screen/a.jpg"}) {
        QFile f(outside + name);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly) && f.readAll() == "keep") << name;
    }
}

// Exactly kMaxRecordBytes is still read. One byte more gives a record with only the damaged mark
// set, so the vehicle stays visible in listings but none of its text is used.
TEST_F(FolderStoreTest, ARecordOverTheLimitIsListedEmptyAndNeverWritten) {
    makeFolder("1");
    const QByteArray head = "Golf\r\nVIN\r\n2001\r\nrot\r\nHans\r\nB-X 1\r\n2\r\n";
    const QByteArray atLimit = head + QByteArray(kMaxRecordBytes - head.size(), 'n');
    writeFile("1/Data.zrf", atLimit);
    EXPECT_EQ(store.readRecord("1")->model, "Golf");
    EXPECT_FALSE(store.readRecord("1")->damaged);
    writeFile("1/Data.zrf", atLimit + "n");
    VehicleRecord damaged;
    damaged.damaged = true;
    EXPECT_EQ(*store.readRecord("1"), damaged);  // every field empty

    writeFile("1/Data.zrf", head);
    VehicleRecord huge = car("Golf");
    // 400 lines of 200 characters are 80000 before line ends, which must be over the limit for
    // this test to work.
    huge.note = QStringList(400, QString(200, u'n'));
    EXPECT_FALSE(store.writeRecord("1", huge));
    EXPECT_EQ(readFile("1/Data.zrf"), head);  // the old record stays
    EXPECT_EQ(QDir(root() + "/1").entryList(QDir::Files), QStringList{"Data.zrf"});
}

TEST_F(FolderStoreTest, KillDuringSaveLeavesTheOldOrTheNewRecord) {
    makeFolder("1");
    VehicleRecord oldRecord = car("Alt");
    VehicleRecord newRecord = car("Neu");
    // The 60000 characters must also stay within kMaxRecordBytes, since a larger record is refused
    // and the child would then write only the old one.
    newRecord.note = QStringList(300, QString(200, u'n'));  // a save that takes a while
    ASSERT_TRUE(store.writeRecord("1", oldRecord));
    const QByteArray oldBytes = formatRecord(oldRecord);
    const QByteArray newBytes = formatRecord(newRecord);
    // The wait before the kill grows from 500 to 13800 microseconds, so that the rounds interrupt
    // the save at different points.
    for (int round = 0; round < 20; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child must never leave this loop, or it would go on running the tests as a
            // second process.
            for (;;) {
                store.writeRecord("1", newRecord);
                store.writeRecord("1", oldRecord);
            }
        }
        ::usleep(useconds_t(500 + round * 700));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        // Read only after waitpid has confirmed the child's end, so nothing writes any more.
        // Either complete record is right, and the next round starts from whichever is there.
        const QByteArray now = readFile("1/Data.zrf");
        EXPECT_TRUE(now == oldBytes || now == newBytes)
            << "round " << round << ": " << now.size() << " bytes";
    }
}
