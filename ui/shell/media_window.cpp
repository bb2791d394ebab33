// The main window's side of the media: the "Screenshot" buttons of the vacuum side sheets (and
// the "Picture" buttons of TabSheet4 and TabSheet5, which take a screenshot too), the "Picture"
// button of TabSheet3 and the "Video" buttons, which show the picture and video window.
#include <QMessageBox>
#include <QPushButton>

#include "media/form3.h"
#include "media/screenshot.h"
#include "ui/kit/message_texts.h"
#include "ui/shell/main_window.h"

namespace zk::ui {

void TForm1::buildMedia() {
    auto onClick = [this](const char* name, auto action) {
        if (auto* b = side_->findChild<QPushButton*>(name))
            connect(b, &QPushButton::clicked, this, action);
    };
    for (const char* name :
         {"JvXPButton8", "JvXPButton92", "JvXPButton54", "JvXPButton93", "JvXPButton90"})
        onClick(name, [this] { takeScreenshot(); });
    onClick("JvXPButton91", [this] {
        if (picture_window_) picture_window_->showPictureMode();
    });
    for (const char* name : {"JvXPButton9", "JvXPButton51", "JvXPButton89"})
        onClick(name, [this] {
            if (picture_window_) picture_window_->showVideoMode();
        });
}

void TForm1::takeScreenshot() {
    const QString error = zk::media::takeScreenshot(
        *this, folders_.currentVehicle, QDateTime::currentDateTime(), mediaErrorTexts(this));
    if (!error.isEmpty()) tellPlain(this, QMessageBox::Critical, error);
}

}  // namespace zk::ui
