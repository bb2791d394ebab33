// The Data.zrf record: line layout, trimming, code page and line ends.
#include <gtest/gtest.h>

#include "vehicles/vehicle_record.h"

using zk::vehicles::formatRecord;
using zk::vehicles::noteLines;
using zk::vehicles::parseRecord;
using zk::vehicles::VehicleRecord;

namespace {

// Outer blanks plus "ß" and "ü" let a single formatted record show both trimming and the one-byte
// encoding; the note stays empty.
VehicleRecord bike() {
    VehicleRecord r;
    r.model = "  GSX-R 750 ";
    r.vin = " JS1GR7 ";
    r.year = "1998";
    r.colour = "blau weiß";
    r.owner = " Jürgen Müller";
    r.plate = "M-AB 123  ";
    r.kind = "1";
    return r;
}

}  // namespace

TEST(VehicleRecord, EmptyNoteGivesSevenTrimmedLinesEndedByCrLf) {
    EXPECT_EQ(formatRecord(bike()),
              QByteArray("GSX-R 750\r\nJS1GR7\r\n1998\r\nblau wei\xDF\r\nJ\xFCrgen M\xFCller\r\n"
                         "M-AB 123\r\n1\r\n"));
}

TEST(VehicleRecord, NoteLinesFollowUntrimmedAndReadBack) {
    VehicleRecord r = bike();
    r.note = noteLines(QString::fromUtf8("  Ventile 12.000 km\n\nKette neu 89 €"));
    const QByteArray bytes = formatRecord(r);
    // The note keeps its leading blanks although the fields lose theirs. The euro sign is byte
    // 0x80 in Windows-1252 and does not exist in Latin-1, so this tells the two code pages apart.
    EXPECT_TRUE(bytes.endsWith("1\r\n  Ventile 12.000 km\r\n\r\nKette neu 89 \x80\r\n"));
    // Seven field lines and three note lines, the blank one included: 7 + 3 = 10.
    EXPECT_EQ(bytes.count("\r\n"), 10);

    const VehicleRecord back = parseRecord(bytes);
    EXPECT_EQ(back.model, "GSX-R 750");
    EXPECT_EQ(back.owner, QString::fromUtf8("Jürgen Müller"));
    EXPECT_EQ(back.note, r.note);
    EXPECT_TRUE(back.filedAsBike());
}

TEST(VehicleRecord, CharacterOutsideTheCodePageBecomesQuestionMark) {
    VehicleRecord r = bike();
    r.owner = QString::fromUtf8("Łukasz 🚗 Ö");
    const QByteArray bytes = formatRecord(r);
    // The car emoji takes two UTF-16 units in a QString but must give one question mark, not two.
    EXPECT_NE(bytes.indexOf("\r\n?ukasz ? \xD6\r\n"), -1) << bytes.toHex().constData();
}

TEST(VehicleRecord, LineBreakInsideAFieldCannotShiftTheOthers) {
    VehicleRecord r = bike();
    r.vin = "AB\r\nCD";
    const VehicleRecord back = parseRecord(formatRecord(r));
    // CR and LF each turn into a blank, hence two blanks; the year is then still the third line.
    EXPECT_EQ(back.vin, "AB  CD");
    EXPECT_EQ(back.year, "1998");
}

TEST(VehicleRecord, ReaderTakesEveryLineEndAndShortFiles) {
    struct Case {
        const char* bytes;
        VehicleRecord want;
    };
    // The third case keeps a blank note line, yet the closing line end adds no further one. In the
    // fourth, LF followed by CR counts as two line ends, so the third field is empty and C lands
    // in the fourth.
    const Case cases[] = {
        {"A\r\nB\r\nC\r\nD\r\nE\r\nF\r\n2\r\nn1\r\n", {"A", "B", "C", "D", "E", "F", "2", {"n1"}}},
        {"A\rB\rC\rD\rE\rF\r2\rn1", {"A", "B", "C", "D", "E", "F", "2", {"n1"}}},
        {"A\nB\nC\nD\nE\nF\n2\n\nn2\n", {"A", "B", "C", "D", "E", "F", "2", {"", "n2"}}},
        {"A\r\nB\n\rC", {"A", "B", "", "C", "", "", "", {}}},
        {"Nur Modell", {"Nur Modell", "", "", "", "", "", "", {}}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(parseRecord(c.bytes), c.want) << c.bytes;
}

TEST(VehicleRecord, KindLineDecidesTreeAndDialogApart) {
    VehicleRecord r;
    struct Case {
        const char* kind;
        bool bikeInTree;
        bool carInDialog;
    };
    // "3" and the empty kind are neither, so one answer is not the negation of the other; " 1"
    // shows that the kind is compared untrimmed.
    for (const Case c : {Case{"1", true, false}, Case{"2", false, true}, Case{"3", false, false},
                         Case{"", false, false}, Case{" 1", false, false}}) {
        r.kind = c.kind;
        EXPECT_EQ(r.filedAsBike(), c.bikeInTree) << c.kind;
        EXPECT_EQ(r.editedAsCar(), c.carInDialog) << c.kind;
    }
}
