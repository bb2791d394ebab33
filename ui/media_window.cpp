// The main window's side of the media: the "Screenshot" buttons of the vacuum side sheets (and
// the "Picture" buttons of TabSheet4 and TabSheet5, which take a screenshot too).
#include <QMessageBox>
#include <QPushButton>

#include "media/screenshot.h"
#include "ui/main_window.h"

namespace zk::ui {

void TForm1::buildMedia() {
    for (const char* name :
         {"JvXPButton8", "JvXPButton92", "JvXPButton54", "JvXPButton93", "JvXPButton90"})
        if (auto* b = side_->findChild<QPushButton*>(name))
            connect(b, &QPushButton::clicked, this, &TForm1::takeScreenshot);
}

void TForm1::takeScreenshot() {
    const QString error = zk::media::takeScreenshot(*this, folders_.currentVehicle);
    if (!error.isEmpty()) QMessageBox::critical(this, QStringLiteral("ZELKOR-II"), error);
}

}  // namespace zk::ui
