#pragma once
// The language document: for each window, for each control by name, the new texts of its text
// properties. A readable line format:
//
//   # comment
//   [Form1]                                  a window by its object name
//   Caption = ZELKOR-II                      the window's own property
//   JvXPButton30.Caption = Hilfe             a control's property
//   Image12.Hint = Save the window as JPEG   (Hint is the tooltip)
//   JvImageComboBox1.Items[1] = english      an item of a list, by index from 0
//   Chart24.BottomAxis.Title = Intake fault  a nested property
//   Label76.Caption = Ignition on\nthen press a key     backslash n is a line break
//   Label9.Caption = "  padded  "            quotes keep blanks at either end
//
// Names are compared without regard to letter case by whoever applies the document. Lines that
// cannot be read are skipped; a document never fails as a whole.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zk::language {

struct Segment {
    std::string name;
    int index = -1;  // -1: no index
    bool operator==(const Segment&) const = default;
};

struct Entry {
    std::string window;
    std::string control;            // empty: the window's own property
    std::vector<Segment> property;  // at least one segment
    std::string value;              // UTF-8, escapes resolved
    bool operator==(const Entry&) const = default;
};

struct Document {
    std::vector<Entry> entries;
    std::size_t skippedLines = 0;  // lines that were neither blank, comment, section nor entry
};

Document parseDocument(std::string_view text);

// The property path as written in a document ("BottomAxis.Title", "Items[2]").
std::string propertyPath(const std::vector<Segment>& property);
// "Items[2]" -> {"Items", 2}; false when the text is not a name with an optional index.
bool parseSegment(std::string_view text, Segment& out);
// A value as a document line holds it: "\n" for line breaks, "\\" for backslashes, quoted when it
// has blanks at either end.
std::string escapeValue(std::string_view value);
std::string unescapeValue(std::string_view raw);

}  // namespace zk::language
