#include "ui/kit/help_table.h"

#include <array>

#include "ui/kit/window_services.h"

namespace zk::ui {

namespace {

using zk::Page;

// The second page of each fault-memory and throttle-potentiometer pair makes no check: the
// button keeps the state its first page gave it. The vacuum help is always enabled.
constexpr std::array kHelpTable{
    HelpRow{"JvXPButton52", Page::anzeigeunterdruck, "M01-1", true, false},
    HelpRow{"TabSheet4Hilfe", Page::differenzdruck, "M01-1", true, false},
    HelpRow{"TabSheet4Hilfe", Page::differenzdruck2, "M01-1", true, false},
    HelpRow{"TabSheet4Hilfe", Page::vorhernachher, "History", true, false},
    HelpRow{"TabSheet5Hilfe", Page::synchronlog, "M01-1", true, false},
    HelpRow{"JvXPButton30", Page::motroniclesen, "M02", true, true},
    HelpRow{"JvXPButton30", Page::motroniclesen2, "M02", true, false},
    HelpRow{"JvXPButton30", Page::Motronic_reset_1, "M03-1", true, true},
    HelpRow{"JvXPButton30", Page::Motronic_reset_2, "M03-1", true, false},
    HelpRow{"JvXPButton30", Page::abslesen, "M04", true, true},
    HelpRow{"JvXPButton30", Page::abslesen2, "M04", true, false},
    HelpRow{"JvXPButton30", Page::absclear, "M05", true, true},
    HelpRow{"JvXPButton30", Page::absclear1, "M05", true, false},
    HelpRow{"JvXPButton30", Page::drosselklappenpoti1, "M06-1", true, true},
    HelpRow{"JvXPButton30", Page::drosselklappenpoti2, "M06-1", true, false},
    HelpRow{"JvXPButton73", Page::Bremstest, "M13", true, true},
    HelpRow{"JvXPButton3", Page::abslesen, "ABS", false, true},
    HelpRow{"JvXPButton3", Page::absclear, "ABS", false, true},
    HelpRow{"RemoteHelp", Page::info, "Remote", true, false},          // the remote view's window
    HelpRow{"GuideHelp", Page::differenzdruck, "Guide", true, false},  // the guide's panel
};

// The one document every row of `button` names, or none when the rows differ.
std::optional<HelpDocument> fixedDocumentOf(std::string_view button) {
    std::optional<HelpDocument> found;
    for (const HelpRow& row : kHelpTable) {
        if (row.button != button) continue;
        if (found && found->name != row.document) return std::nullopt;
        found = HelpDocument{row.document, row.withSuffix};
    }
    return found;
}

}  // namespace

std::span<const HelpRow> helpTable() {
    return kHelpTable;
}

std::optional<HelpDocument> helpDocumentFor(std::string_view button, zk::Page page) {
    for (const HelpRow& row : kHelpTable)
        if (row.button == button && row.page == page)
            return HelpDocument{row.document, row.withSuffix};
    return fixedDocumentOf(button);
}

void openHelpOf(WindowServices& services, std::string_view button) {
    const auto document = helpDocumentFor(button, services.currentPage());
    if (!document) return;
    services.openHelp(QString::fromLatin1(document->name.data(), qsizetype(document->name.size())),
                      document->withSuffix);
}

}  // namespace zk::ui
