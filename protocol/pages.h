#pragma once
// The pages of the main window's page area and the sheets of its side panel. The page shown is
// the application's notion of the tester's current mode. Names are the controls' objectNames.
#include <array>
#include <optional>
#include <string_view>

namespace zk {

// In the pane's order.
enum class Page {
    info,
    Voltage,
    Oszi,
    anzeigeunterdruck,
    motroniclesen,
    motroniclesen2,
    setup,
    schliesswinkel,
    update,
    Temperatur,
    Motronic_reset_1,
    Motronic_reset_2,
    abslesen,
    abslesen2,
    drosselklappenpoti1,
    drosselklappenpoti2,
    absclear,
    absclear1,
    differenzdruck,
    synchronlog,
    Bremstest,
    Fahrzeuge,
    differenzdruck2,
    vorhernachher,  // before and after a synchronisation, side by side
};
inline constexpr int kPageCount = 24;

// Side panel sheets; there is no TabSheet2. `Keep` leaves the sheet as it is.
enum class Sheet {
    Keep,
    TabSheet1,
    TabSheet3,
    TabSheet4,
    TabSheet5,
    TabSheet6,
    TabSheet7,
    TabSheet8,
    TabSheet9,
    TabSheet10,
    TabSheet11,
    TabSheet12,
    TabSheet13,
};
inline constexpr int kSheetCount = 12;  // without Keep

struct PageInfo {
    Page page;
    std::string_view name;     // objectName
    std::string_view caption;  // title bar text (UTF-8)
};

inline constexpr std::array<PageInfo, kPageCount> kPages{{
    {Page::info, "info", "Info"},
    {Page::Voltage, "Voltage", "Voltmeter"},
    {Page::Oszi, "Oszi", "Oszilloskop"},
    {Page::anzeigeunterdruck, "anzeigeunterdruck", "Anzeige Unterdruck"},
    {Page::motroniclesen, "motroniclesen", "Motronic Fehlercode auslesen"},
    {Page::motroniclesen2, "motroniclesen2", "Motronic Fehlercode auslesen"},
    {Page::setup, "setup", "Setup"},
    {Page::schliesswinkel, "schliesswinkel", "Schließwinkel"},
    {Page::update, "update", "Update"},
    {Page::Temperatur, "Temperatur", "Temperatur"},
    {Page::Motronic_reset_1, "Motronic_reset_1", "Motronic Fehlerspeicher löschen"},
    {Page::Motronic_reset_2, "Motronic_reset_2", "Motronic Fehlerspeicher löschen"},
    {Page::abslesen, "abslesen", "ABS Fehlerspeicher lesen"},
    {Page::abslesen2, "abslesen2", "ABS Fehlerspeicher lesen"},
    {Page::drosselklappenpoti1, "drosselklappenpoti1", "Drosselklappen Poti"},
    {Page::drosselklappenpoti2, "drosselklappenpoti2", "Drosselklappen Poti"},
    {Page::absclear, "absclear", "ABS Fehlercode löschen"},
    {Page::absclear1, "absclear1", "ABS Fehlercode löschen"},
    {Page::differenzdruck, "differenzdruck", "Differenzdruck"},
    {Page::synchronlog, "synchronlog", "Klappen-Synchronität"},
    {Page::Bremstest, "Bremstest", ""},
    {Page::Fahrzeuge, "Fahrzeuge", "Fahrzeuge"},
    {Page::differenzdruck2, "differenzdruck2", "differenzdruck2"},
    {Page::vorhernachher, "vorhernachher", "Vorher / Nachher"},
}};

inline constexpr std::string_view pageName(Page p) {
    return kPages[static_cast<int>(p)].name;
}
inline constexpr std::string_view pageCaption(Page p) {
    return kPages[static_cast<int>(p)].caption;
}

inline constexpr std::array<std::string_view, kSheetCount + 1> kSheetNames{
    "",          "TabSheet1", "TabSheet3",  "TabSheet4",  "TabSheet5",  "TabSheet6", "TabSheet7",
    "TabSheet8", "TabSheet9", "TabSheet10", "TabSheet11", "TabSheet12", "TabSheet13"};
inline constexpr std::string_view sheetName(Sheet s) {
    return kSheetNames[static_cast<int>(s)];
}

std::optional<Page> pageByName(std::string_view name);

}  // namespace zk
