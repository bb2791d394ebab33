/*
 * Builds a column of buttons from a constant table and turns a click into the chosen signal with
 * that button's MenuItem. The row order is the order on screen, while the enum value picks the
 * slot in buttons_, so button() works whatever the row order.
 */
#include "ui/shell/main_menu_sheet.h"

#include <QVBoxLayout>

namespace zk::ui {

namespace {
struct MenuButton {
    MenuItem item;
    // Becomes the object name. TForm1 finds JvXPButton48 by it, so a rename has to be made there
    // too.
    const char* name;
    const char* caption;  // without the layout padding
};
// Buttons without a fixed name in the tester's documentation carry descriptive names.
constexpr MenuButton kMenu[kMenuItemCount] = {
    {MenuItem::Info, "MenuInfo", "Info"},
    {MenuItem::Unterdruck, "MenuUnterdruck", "Unterdruck"},
    {MenuItem::MotronicLesen, "MenuMotronicLesen", "Motronic lesen"},
    {MenuItem::MotronicLoeschen, "MenuMotronicLoeschen", "Motronic Code löschen"},
    {MenuItem::AbsLesen, "MenuAbsLesen", "ABS lesen"},
    {MenuItem::AbsLoeschen, "MenuAbsLoeschen", "ABS löschen"},
    {MenuItem::Drosselklappenpoti, "MenuDrosselklappenpoti", "Drosselklappenpoti"},
    {MenuItem::Voltmeter, "MenuVoltmeter", "Voltmeter"},
    {MenuItem::Oszilloskop, "MenuOszilloskop", "Oszilloskop"},
    {MenuItem::Schliesswinkel, "MenuSchliesswinkel", "Schließwinkel"},
    {MenuItem::Temperatur, "MenuTemperatur", "Temperatur"},
    {MenuItem::Bremsfluessigkeit, "MenuBremsfluessigkeit", "Bremsflüssigkeit Test"},
    {MenuItem::Setup, "MenuSetup", "Setup ZELKOR-II"},
    {MenuItem::Fahrzeuge, "JvXPButton83", "Fahrzeuge"},
    {MenuItem::Update, "JvXPButton49", "Update ZELKOR-II"},
    {MenuItem::Beende, "JvXPButton48", "Beende"},
};
}  // namespace

MainMenuSheet::MainMenuSheet(QWidget* parent) : SideSheet(zk::Sheet::TabSheet1, parent) {
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(4, 4, 4, 4);
    col->setSpacing(3);
    for (const MenuButton& b : kMenu) {
        auto* button = new QPushButton(QString::fromUtf8(b.caption), this);
        button->setObjectName(b.name);
        button->setMinimumHeight(24);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // Each MenuItem needs its row. If the count grew without one, the zero-filled last row
        // would make a blank button with the value Info and take over that slot.
        buttons_[static_cast<int>(b.item)] = button;
        if (b.item == MenuItem::Fahrzeuge) col->addSpacing(10);  // set a little apart
        col->addWidget(button);
        // The lambda keeps its own copy, because the loop variable is gone when a click arrives.
        const MenuItem item = b.item;
        connect(button, &QPushButton::clicked, this, [this, item] { emit chosen(item); });
    }
    col->addStretch(1);
}

}  // namespace zk::ui
