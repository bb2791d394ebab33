#pragma once
// Which help button opens which help document on which page, and which page entries enable or
// disable a help button by whether its document is there. The one place that knows it: the side
// sheets' click handlers and the page-entry check both read it. Widget-free data.
#include <optional>
#include <span>
#include <string_view>

#include "protocol/pages.h"

namespace zk::ui {

class WindowServices;

struct HelpRow {
    std::string_view button;    // objectName of the help button
    zk::Page page;              // the page this row is about
    std::string_view document;  // document name: "M02" opens Help/M02<suffix>.pdf
    bool withSuffix;            // false: the name has no language suffix (ABS.pdf)
    bool checkedOnEntry;        // entering `page` enables `button` only when the file exists
};

std::span<const HelpRow> helpTable();

struct HelpDocument {
    std::string_view name;
    bool withSuffix;
};

// The document `button` opens while `page` is shown: the row of that page, or, for a button
// that names one document on all its rows ("ABS Technik", the brake test's "Hilfe", the vacuum
// sheets' "Hilfe"), that document on every page. None for "Hilfe" on a page without a row.
std::optional<HelpDocument> helpDocumentFor(std::string_view button, zk::Page page);

// The click of a help button: opens its document through the window, or does nothing.
void openHelpOf(WindowServices& services, std::string_view button);

}  // namespace zk::ui
