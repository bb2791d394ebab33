// The main menu's buttons (side sheet TabSheet1): most only ask the tester for a mode.
#include <qcustomplot.h>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "ui/link_controller.h"
#include "ui/main_menu_sheet.h"
#include "ui/main_window.h"
#include "ui/sheets/colour_box.h"

namespace zk::ui {

// Most cases only queue a command and leave the page as it is. The switch has no default, so a
// compiler that checks enum switches can report a new MenuItem without a case.
void TForm1::menuChosen(MenuItem item) {
    switch (item) {
        case MenuItem::Info:
            returnToMainMenu();
            break;
        case MenuItem::Unterdruck:
            enterVacuumDisplay();
            break;
        case MenuItem::MotronicLesen:
            sendCommand("M02");
            // Looked up by name at each click; without such a panel only the command goes out.
            if (auto* p = findChild<QWidget*>("Panel9")) p->hide();
            break;
        case MenuItem::MotronicLoeschen:
            sendCommand("M03");
            break;
        case MenuItem::AbsLesen:
            sendCommand("M04");
            break;
        case MenuItem::AbsLoeschen:
            sendCommand("M05");
            break;
        case MenuItem::Drosselklappenpoti:
            sendCommand("M06");
            break;
        case MenuItem::Voltmeter:
            sendCommand("M07");
            break;
        case MenuItem::Oszilloskop:
            sendCommand("M08");
            // Reapplied at each choice, so the curve matches the selectors even if they changed
            // meanwhile.
            applyScopeCurveStyle();
            break;
        case MenuItem::Schliesswinkel:
            sendCommand("M10");
            break;
        case MenuItem::Temperatur:
            sendCommand("M12");
            break;
        case MenuItem::Bremsfluessigkeit:
            sendCommand("M13");
            break;
        case MenuItem::Setup:
            // The old entries are emptied before anything is requested, so stale values do not
            // stand there in the meantime.
            for (const char* n : {"Edit2", "Edit3", "Edit4", "Edit5"})
                if (auto* e = findChild<QLineEdit*>(n)) e->clear();
            setButtonEnabled("JvXPButton14", false);
            sendCommand("PERS 3");
            // Has to stay between the two sends: it keeps M09 at least 300 ms behind PERS 3. The
            // queue does the waiting, so this call returns at once.
            pauseCommands(300);
            sendCommand("M09");
            break;
        case MenuItem::Fahrzeuge:
            showPage(zk::Page::Fahrzeuge, zk::Sheet::TabSheet13);
            break;
        case MenuItem::Update:
            // Reception goes off before UPL is queued and the page changes. The setReceiveEnabled
            // page-entry hook works the same switch, so check both when changing either.
            link_->setReceiveEnabled(false);
            sendCommand("UPL");
            showPage(zk::Page::update, zk::Sheet::TabSheet12);
            break;
        case MenuItem::Beende:
            // Only asks the window to close; a close event handler may still refuse.
            close();
            break;
    }
}

// The oscilloscope curve takes its colour and width from the selectors of its side sheet.
void TForm1::applyScopeCurveStyle() {
    auto* chart = findChild<QCustomPlot*>("Chart5");
    auto* colour = findChild<ColourBox*>("ColSel2");
    auto* width = findChild<QSpinBox*>("SpinEdit4");
    // Does nothing unless the chart has a graph and both selectors exist.
    if (!chart || !colour || !width || chart->graphCount() == 0) return;
    // Replaces the whole pen, so any earlier dash style is lost too.
    chart->graph(0)->setPen(QPen(colour->colour(), width->value()));
    chart->replot(QCustomPlot::rpQueuedReplot);
}

}  // namespace zk::ui
