// The layout file: written and read back whole, every kind of damage refused with its reason,
// and only a regular file opened.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "guide/layout_file.h"

namespace zk::guide {
namespace {

// Each test runs on its own fixture object and so in a new temporary folder, which is removed when
// the test ends.
class LayoutFile : public ::testing::Test {
  protected:
    QString folder() const { return dir_.path(); }
    QString path() const { return layoutPath(dir_.path()); }
    // Writes raw bytes without writeLayout, so a test can plant any content. The file is closed,
    // and so flushed, when put returns, before the test reads it.
    void put(const QByteArray& bytes) const {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    QTemporaryDir dir_;
};

TEST_F(LayoutFile, EveryPresetAndACustomLayoutReadBackAsWritten) {
    // The names hold what text encoding can spoil: a two-byte UTF-8 letter in the first, and
    // quotes and a backslash in the second, which JSON has to escape.
    const ScrewLayout custom{Preset::Custom,
                             {{"Links \xC3\xB6", {1, 3}, {2}}, {"\"B\"\\", {4}, {1, 2, 3}}}};
    for (const ScrewLayout& layout : {twoCylinderLayout(), bypassLayout(3, 2), bypassLayout(4, 4),
                                      linkedFourLayout(), custom}) {
        ASSERT_TRUE(writeLayout(folder(), layout));
        const LayoutRead read = readLayout(folder());
        ASSERT_EQ(read.fault, ReadFault::None) << read.detail;
        EXPECT_EQ(read.layout, layout);
    }
}

TEST_F(LayoutFile, IsReadableText) {
    const QByteArray text = formatLayout(linkedFourLayout());
    EXPECT_TRUE(text.contains("\"preset\": \"linked-four\"")) << text.constData();
    EXPECT_TRUE(text.contains("\"name\": \"C\"")) << text.constData();
    EXPECT_TRUE(text.contains('\n'));
}

struct DamageCase {
    const char* what;
    QByteArray bytes;
    ReadFault fault;
    // Zero-based index of the screw at fault, or -1 when the fault belongs to no single screw.
    // Cases that expect no screw leave it out.
    int screw = -1;
    LayoutFault layoutFault = LayoutFault::None;
};

// The text goes into the list unchecked, so a case can place something there that is no screw: "7"
// gives the list [7].
QByteArray withScrews(const QByteArray& screws) {
    return QByteArray(R"({"version": 1, "preset": "custom", "screws": [)") + screws + "]}";
}

TEST_F(LayoutFile, DamageIsRefusedWithItsReason) {
    const QByteArray screwA = R"({"name": "A", "cylinders": [1], "against": [2]})";
    QByteArray nine = screwA;
    // Adds screws named B to I, which makes nine with A. The names must differ, or the file would
    // have duplicate names as a second fault besides the count.
    for (int i = 0; i < 8; ++i)
        nine +=
            "," + QByteArray(screwA).replace("\"A\"", "\"" + QByteArray(1, char('B' + i)) + "\"");
    // Several cases also have an empty screw list, yet expect another fault: shape, version and
    // preset are judged before the layout check. Cutting three characters takes off the closing
    // brackets. The binary case gives its length because its leading zero byte would end a C
    // string at once. The oversized case is sound JSON followed by blanks, so its size alone is
    // the reason to refuse it.
    const std::vector<DamageCase> cases{
        {"a sound file", withScrews(screwA), ReadFault::None},
        {"empty", "", ReadFault::NotJson},
        {"cut off", withScrews(screwA).chopped(3), ReadFault::NotJson},
        {"binary", QByteArray("\x00\xFF\x01{", 4), ReadFault::NotJson},
        {"an array at the top", "[1, 2]", ReadFault::WrongShape},
        {"unknown key at the top", R"({"version": 1, "preset": "custom", "screws": [], "x": 1})",
         ReadFault::UnknownKey},
        {"unknown key in a screw",
         withScrews(R"({"name": "A", "cylinders": [1], "against": [2], "turns": 2})"),
         ReadFault::UnknownKey, 0},
        {"no version", R"({"preset": "custom", "screws": []})", ReadFault::WrongShape},
        {"version as text", R"({"version": "1", "preset": "custom", "screws": []})",
         ReadFault::WrongShape},
        {"a later version", R"({"version": 2, "preset": "custom", "screws": []})",
         ReadFault::UnknownVersion},
        {"unknown preset", R"({"version": 1, "preset": "v-twin", "screws": []})",
         ReadFault::UnknownPreset},
        {"screws not a list", R"({"version": 1, "preset": "custom", "screws": {}})",
         ReadFault::WrongShape},
        {"a screw that is a number", withScrews("7"), ReadFault::WrongShape, 0},
        {"a name that is a number", withScrews(R"({"name": 1, "cylinders": [1], "against": [2]})"),
         ReadFault::WrongShape, 0},
        {"no side", withScrews(R"({"name": "A", "against": [2]})"), ReadFault::WrongShape, 0},
        {"cylinder 0", withScrews(R"({"name": "A", "cylinders": [0], "against": [2]})"),
         ReadFault::BadCylinder, 0},
        {"cylinder 5", withScrews(R"({"name": "A", "cylinders": [1], "against": [5]})"),
         ReadFault::BadCylinder, 0},
        {"cylinder 1.5", withScrews(R"({"name": "A", "cylinders": [1.5], "against": [2]})"),
         ReadFault::BadCylinder, 0},
        {"cylinder as text", withScrews(R"({"name": "A", "cylinders": ["1"], "against": [2]})"),
         ReadFault::BadCylinder, 0},
        {"huge cylinder", withScrews(R"({"name": "A", "cylinders": [1e300], "against": [2]})"),
         ReadFault::BadCylinder, 0},
        {"no screws", withScrews(""), ReadFault::BadLayout, -1, LayoutFault::NoScrews},
        {"nine screws", withScrews(nine), ReadFault::BadLayout, -1, LayoutFault::TooManyScrews},
        {"empty side", withScrews(R"({"name": "A", "cylinders": [], "against": [2]})"),
         ReadFault::BadLayout, 0, LayoutFault::EmptySide},
        {"overlapping sides",
         withScrews(
             (screwA + R"(, {"name": "B", "cylinders": [1, 3], "against": [3, 4]})").constData()),
         ReadFault::BadLayout, 1, LayoutFault::OverlapSides},
        {"empty name", withScrews(R"({"name": "", "cylinders": [1], "against": [2]})"),
         ReadFault::BadLayout, 0, LayoutFault::BadName},
        {"same name twice", withScrews(screwA + "," + screwA), ReadFault::BadLayout, 1,
         LayoutFault::DuplicateName},
        {"over the size limit", withScrews(screwA) + QByteArray(kLayoutFileLimit, ' '),
         ReadFault::TooLarge},
    };
    for (const DamageCase& c : cases) {
        put(c.bytes);
        // The same bytes go through the parser directly and through the file, and both ways must
        // give the same answer, the size limit included.
        for (const LayoutRead& read : {parseLayout(c.bytes), readLayout(folder())}) {
            EXPECT_EQ(read.fault, c.fault) << c.what << ": " << read.detail;
            EXPECT_EQ(read.layout.has_value(), c.fault == ReadFault::None) << c.what;
            EXPECT_EQ(read.screw, c.screw) << c.what;
            EXPECT_EQ(read.check.fault, c.layoutFault) << c.what;
        }
    }
}

TEST_F(LayoutFile, AFileJustAtTheSizeLimitIsRead) {
    QByteArray bytes = formatLayout(twoCylinderLayout());
    // Blanks after the closing brace are valid JSON, so the padding changes nothing but the size.
    // The total is exactly kLayoutFileLimit, which must still be accepted.
    bytes += QByteArray(kLayoutFileLimit - bytes.size(), ' ');
    put(bytes);
    EXPECT_EQ(readLayout(folder()).fault, ReadFault::None);
}

// The fault a user without privileges gets: root searches any folder, so as root the look is
// made by a child that has given them up.
ReadFault faultWithoutPrivileges(const QString& folder) {
    if (::geteuid() != 0) return readLayout(folder).fault;
    // The privileges are dropped in a child because the test process could not take them back and
    // later tests would run without them.
    const pid_t child = ::fork();
    if (child == 0) {
        // The group goes first: once setuid has given up root, setgid would no longer be
        // permitted. Exit code 100 means the drop failed, so no ReadFault may have that value. The
        // child leaves by _exit to skip the exit handlers it shares with the parent.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(100);
        ::_exit(static_cast<int>(readLayout(folder).fault));
    }
    int status = 0;
    // A failed setup returns None, which the caller does not expect, so the test fails instead of
    // passing without a look.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) == 100)
        return ReadFault::None;
    return static_cast<ReadFault>(WEXITSTATUS(status));
}

// Only a path that names nothing means "no layout kept"; a path that cannot be looked at is a
// layout that cannot be read, never one that is not there.
TEST_F(LayoutFile, OnlyANameThatIsNotThereMeansNoLayoutKept) {
    const QString plainFile = folder() + "/plain";
    put("");
    ASSERT_TRUE(QFile::copy(path(), plainFile));
    ASSERT_TRUE(QFile::remove(path()));
    // The link names itself, so following it ends in an error other than "no such file", and the
    // reader must tell the two apart.
    const QString loop = folder() + "/loop";
    ASSERT_TRUE(QFile::link(loop, loop));
    const QString locked = folder() + "/locked";
    ASSERT_TRUE(QDir(folder()).mkdir("locked"));
    // The layout is written before the folder is locked, so a file really is there and Missing
    // would be a wrong answer.
    ASSERT_TRUE(writeLayout(locked, twoCylinderLayout()));
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0), 0);
    const struct {
        const char* what;
        QString folder;
        ReadFault fault;
    } cases[] = {
        {"no file", folder(), ReadFault::Missing},
        {"no folder", folder() + "/gone", ReadFault::Missing},
        {"a plain file for the folder", plainFile, ReadFault::NotReadable},
        {"a link loop for the folder", loop, ReadFault::NotReadable},
        {"a folder that may not be searched", locked, ReadFault::NotReadable},
    };
    // EXPECT lets the loop run on after a failure, so the chmod below is still reached. Without
    // it, an ordinary user could not have the locked folder cleaned away.
    for (const auto& c : cases)
        EXPECT_EQ(
            c.folder == locked ? faultWithoutPrivileges(c.folder) : readLayout(c.folder).fault,
            c.fault)
            << c.what;
    ::chmod(QFile::encodeName(locked).constData(), 0700);
}

TEST_F(LayoutFile, OnlyARegularFileIsOpened) {
    // A sound layout is moved aside and then linked to, so its content gives no reason to refuse
    // and the link itself must.
    const QString elsewhere = folder() + "/elsewhere.json";
    ASSERT_TRUE(writeLayout(folder(), linkedFourLayout()));
    ASSERT_TRUE(QFile::rename(path(), elsewhere));

    ASSERT_TRUE(QFile::link(elsewhere, path()));
    EXPECT_EQ(readLayout(folder()).fault, ReadFault::NotAFile) << "a link";
    ASSERT_TRUE(QFile::remove(path()));

    ASSERT_TRUE(QDir(folder()).mkdir(kLayoutFileName));
    EXPECT_EQ(readLayout(folder()).fault, ReadFault::NotAFile) << "a folder";
    ASSERT_TRUE(QDir(folder()).rmdir(kLayoutFileName));

    // Opened for reading, a FIFO without a writer would wait for ever.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path()).constData(), 0600), 0);
    EXPECT_EQ(readLayout(folder()).fault, ReadFault::NotAFile) << "a FIFO";
}

TEST_F(LayoutFile, WritingRefusesAnUnsoundLayoutAMissingFolderAndALink) {
    // Cylinder 1 is on both sides. The check has to come before the writing, so that a refusal
    // leaves no file behind.
    const LayoutWrite bad = writeLayout(folder(), {Preset::Custom, {{"A", {1}, {1}}}});
    EXPECT_EQ(bad.fault, WriteFault::BadLayout);
    EXPECT_EQ(bad.check.fault, LayoutFault::OverlapSides);
    EXPECT_FALSE(QFile::exists(path()));

    EXPECT_EQ(writeLayout(folder() + "/gone", twoCylinderLayout()).fault,
              WriteFault::FolderMissing);
    EXPECT_FALSE(QDir(folder() + "/gone").exists());

    const QString elsewhere = folder() + "/elsewhere.json";
    // This text is no layout, so a write that followed the link would show: the target would no
    // longer read "untouched".
    put("untouched");
    ASSERT_TRUE(QFile::rename(path(), elsewhere));
    ASSERT_TRUE(QFile::link(elsewhere, path()));
    EXPECT_EQ(writeLayout(folder(), twoCylinderLayout()).fault, WriteFault::NotAFile);
    QFile target(elsewhere);
    ASSERT_TRUE(target.open(QIODevice::ReadOnly));
    EXPECT_EQ(target.readAll(), "untouched");
}

TEST_F(LayoutFile, ASecondWriteReplacesTheFirstWhole) {
    ASSERT_TRUE(writeLayout(folder(), linkedFourLayout()));
    // The second layout has one screw where the first had three, so bytes left over from the
    // longer text would spoil the reading.
    ASSERT_TRUE(writeLayout(folder(), twoCylinderLayout()));
    EXPECT_EQ(readLayout(folder()).layout, twoCylinderLayout());
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{kLayoutFileName});
}

}  // namespace
}  // namespace zk::guide
