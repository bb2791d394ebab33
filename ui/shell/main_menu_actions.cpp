// The main menu's buttons (side sheet TabSheet1): most only ask the tester for a mode.
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

#include "protocol/commands.h"
#include "ui/scope/scope_mode.h"
#include "ui/shell/link_controller.h"
#include "ui/shell/main_menu_sheet.h"
#include "ui/shell/main_window.h"
#include "ui/shell/window_parts.h"
#include "ui/update/firmware_update.h"
#include "ui/vehicles/vehicle_controller.h"

namespace zk::ui {

// Receives MainMenuSheet::chosen. The cases that only call ask() change no page here; the others
// also act on the window. There is no default, so a new MenuItem without a case of its own would
// do nothing.
void TForm1::menuChosen(MenuItem item) {
    const auto ask = [this](std::string_view command) { sendCommand(std::string(command)); };
    switch (item) {
        case MenuItem::Info:
            returnToMainMenu();
            break;
        case MenuItem::Unterdruck:
            enterVacuumDisplay();
            break;
        case MenuItem::MotronicLesen:
            ask(zk::cmd::kMotronicRead);
            // Hidden at once, without waiting for an answer to the command.
            if (auto* p = findChild<QWidget*>("Panel9")) p->hide();
            break;
        case MenuItem::MotronicLoeschen:
            ask(zk::cmd::kMotronicClear);
            break;
        case MenuItem::AbsLesen:
            ask(zk::cmd::kAbsRead);
            break;
        case MenuItem::AbsLoeschen:
            ask(zk::cmd::kAbsClear);
            break;
        case MenuItem::Drosselklappenpoti:
            ask(zk::cmd::kThrottlePoti);
            break;
        case MenuItem::Voltmeter:
            ask(zk::cmd::kVoltmeter);
            break;
        case MenuItem::Oszilloskop:
            ask(zk::cmd::kScope);
            if (parts_->scope_mode) parts_->scope_mode->applyCurveStyle();
            break;
        case MenuItem::Schliesswinkel:
            ask(zk::cmd::kDwell);
            break;
        case MenuItem::Temperatur:
            ask(zk::cmd::kTemperature);
            break;
        case MenuItem::Bremsfluessigkeit:
            ask(zk::cmd::kBrakeFluid);
            break;
        case MenuItem::Setup:
            // The fields are emptied and the button disabled before the query is sent, so no entry
            // from an earlier visit is left in them.
            for (const char* n : {"Edit2", "Edit3", "Edit4", "Edit5"})
                if (auto* e = findChild<QLineEdit*>(n)) e->clear();
            setButtonEnabled("JvXPButton14", false);
            ask(zk::cmd::kPersonaliseQuery);
            // The pause sits in the queue: kSetup follows the query by at least 300 ms, but this
            // method does not wait.
            pauseCommands(300);
            ask(zk::cmd::kSetup);
            break;
        case MenuItem::Fahrzeuge:
            if (VehicleController* v = vehicles())
                v->enterFromMenu();
            else
                showPage(zk::Page::Fahrzeuge, zk::Sheet::TabSheet13);
            break;
        case MenuItem::Update:
            // Receiving stops before the upload command is queued, so the receive poll does not
            // run on while the page is prepared.
            link_->setReceiveEnabled(false);
            ask(zk::cmd::kUpload);
            firmwareUpdate().pageOpened();
            showPage(zk::Page::update, zk::Sheet::TabSheet12);
            // Lets the new page paint before this handler returns.
            QCoreApplication::processEvents();
            break;
        case MenuItem::Beende:
            // Leads to closeEvent(), which saves the settings and signs the tester off.
            close();
            break;
    }
}

}  // namespace zk::ui
