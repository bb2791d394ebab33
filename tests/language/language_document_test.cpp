// The language document format and the scrambled language files.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "language/language_document.h"
#include "language/language_file.h"
#include "language/scramble.h"

using zk::language::Entry;
using zk::language::parseDocument;
using zk::language::Segment;

TEST(LanguageDocument, readsWindowsControlsNestedPropertiesAndListItems) {
    // The input starts with a UTF-8 byte order mark and changes from CRLF to LF line ends halfway,
    // so neither may leak into a value or make a line count as skipped.
    const auto doc = parseDocument(
        "\xEF\xBB\xBF# texts\r\n"
        "[Form1]\r\n"
        "Caption = Main\r\n"
        "JvXPButton30.Caption = Help\r\n"
        "  Chart24.BottomAxis.Title =  Intake fault  \r\n"
        "JvImageComboBox1.Items[1] = english\r\n"
        "Label76.Caption = Ignition on\\nthen press a key\n"
        "Label9.Caption = \"  padded \"\n"
        "Label10.Caption =\n"
        "Label11.Caption = \"\"\n"
        "; another comment\n"
        "[Form2]\n"
        "Label8.Caption = a = b\n");
    // An entry is window, control, property path and value. A property of the window itself has an
    // empty control, and blanks around a value are dropped unless quotes hold them. A missing
    // value and an empty quoted one both read as an empty string, and the first equals sign
    // separates, so "a = b" stays whole.
    const std::vector<Entry> expected{
        {"Form1", "", {{"Caption"}}, "Main"},
        {"Form1", "JvXPButton30", {{"Caption"}}, "Help"},
        {"Form1", "Chart24", {{"BottomAxis"}, {"Title"}}, "Intake fault"},
        {"Form1", "JvImageComboBox1", {{"Items", 1}}, "english"},
        {"Form1", "Label76", {{"Caption"}}, "Ignition on\nthen press a key"},
        {"Form1", "Label9", {{"Caption"}}, "  padded "},
        {"Form1", "Label10", {{"Caption"}}, ""},
        {"Form1", "Label11", {{"Caption"}}, ""},
        {"Form2", "Label8", {{"Caption"}}, "a = b"},
    };
    EXPECT_EQ(doc.entries, expected);
    EXPECT_EQ(doc.skippedLines, 0u);
}

TEST(LanguageDocument, skipsLinesItCannotReadAndKeepsTheRest) {
    const char* broken[] = {
        "Label1.Caption",           // no value
        ".Caption = x",             // empty name
        "Label1..Caption = x",      // empty segment
        "Label1[2].Caption = x",    // an indexed control
        "Items[] = x",              // empty index
        "Items[x] = x",             // not a number
        "Items[999999999999] = x",  // beyond any list
        "Lab el.Caption = x",       // blank inside a name
        "[Form 1]",                 // blank inside a window name
        "[]",
    };
    for (const char* line : broken) {
        // Label2 must survive a bad window header too: Form1 stays in force, since a property
        // without a window would give no entry.
        const auto doc =
            parseDocument(std::string("[Form1]\n") + line + "\nLabel2.Caption = kept\n");
        ASSERT_EQ(doc.entries.size(), 1u) << line;
        EXPECT_EQ(doc.entries[0].control, "Label2") << line;
        EXPECT_EQ(doc.skippedLines, 1u) << line;
    }
    EXPECT_TRUE(parseDocument("Label1.Caption = before any window\n").entries.empty());
}

TEST(LanguageDocument, valuesWrittenAsADocumentLineReadBackUnchanged) {
    // These values collide with the format's own syntax. "\\n literally" starts with a backslash
    // and an n, which must not come back as a line break; outer blanks and quotes would be lost if
    // written bare.
    for (const std::string value : {"plain", "two\nlines", "back\\slash", "\\n literally", " lead",
                                    "trail\t", "\"quoted\"", "\"", "", "C:\\Temp\\new"}) {
        const auto doc = parseDocument("[W]\nC.Caption = " + zk::language::escapeValue(value));
        ASSERT_EQ(doc.entries.size(), 1u) << value;
        EXPECT_EQ(doc.entries[0].value, value);
    }
}

TEST(LanguageFile, scrambledFileReadsBackAsTheDocument) {
    // The byte 0xFF cannot occur in valid UTF-8, so this also shows that reading does not convert
    // or reject the text.
    const std::string document = "[Form1]\nLabel76.Caption = Zündung ein\\n\xFF end\n";
    std::string bytes = document;
    zk::language::scramble(bytes, zk::language::kLanguageKey);
    EXPECT_NE(bytes, document);
    const auto path = std::filesystem::temp_directory_path() / "zk_language_test.zlt";
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // the read below. Binary mode keeps line ends from being translated.
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    EXPECT_EQ(zk::language::readLanguageFile(path.string(), zk::language::kLanguageKey), document);
    std::filesystem::remove(path);
    // A file that is gone gives nullopt, which a caller can tell apart from an empty document.
    EXPECT_EQ(zk::language::readLanguageFile(path.string(), zk::language::kLanguageKey),
              std::nullopt);
}
