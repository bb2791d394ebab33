// TForm1::Translate: the language file of the chosen language applied to all three windows, then
// the texts the program copies from hidden labels and master controls to where they are shown,
// and the vehicle tree rebuilt when it is shown. The language also sets the default locale, whose
// decimal separator the instruments' numbers take.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>

#include "language/language_file.h"
#include "language/scramble.h"
#include "media/form3.h"
#include "ui/kit/message_texts.h"
#include "ui/shell/main_window.h"
#include "ui/translation/accessible_names.h"
#include "ui/translation/qt_texts.h"
#include "ui/translation/text_copies.h"
#include "ui/translation/translator.h"
#include "ui/vehicles/vehicle_controller.h"
#include "ui/vehicles/vehicle_dialog.h"
#include "ui/vehicles/vehicle_parts.h"
#include "ui/widgets/lamp.h"

namespace zk::ui {
namespace {

void showMessage(QWidget* parent, const QString& text) {
    // Not exec(): the tester's language message arrives inside the receive poll, which must
    // not run a nested event loop.
    auto* box = new QMessageBox(QMessageBox::Critical, QStringLiteral("ZELKOR-II"), text,
                                QMessageBox::Ok, parent);
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

}  // namespace

void TForm1::Translate(int language) {
    // The numbers the modes form follow the language too: a decimal comma in German, a point
    // in English, on every instrument alike.
    QString file;
    if (language == 1) {
        help_.setLanguageSuffix("-de");
        file = QStringLiteral("German.zlt");
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    } else if (language == 2) {
        help_.setLanguageSuffix("-en");
        file = QStringLiteral("English.zlt");
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    }
    const QString path =
        file.isEmpty()
            ? QString()
            : QDir::toNativeSeparators(
                  QFileInfo(folders_.application + "/language/" + file).absoluteFilePath());
    const auto document = path.isEmpty() ? std::nullopt
                                         : zk::language::readLanguageFile(
                                               QDir::fromNativeSeparators(path).toStdString(),
                                               zk::language::kLanguageKey);
    QList<QWidget*> windows{this};
    if (picture_window_) windows.append(picture_window_);
    if (vehicles_ && vehicles_->dialog) windows.append(vehicles_->dialog);
    if (!document) {
        for (QWidget* window : windows) nameIconButtons(window);
        // A file that is there but cannot be read is told as such, not as missing.
        const bool there = !path.isEmpty() && QFileInfo::exists(path);
        showMessage(
            this,
            (there ? QStringLiteral("Cannot read: ") : QStringLiteral("File not found: ")) + path);
        return;
    }
    applyDocument(zk::language::parseDocument(*document), windows);

    copyTexts(this);
    if (picture_window_)
        if (auto* bild = picture_window_->findChild<QPushButton*>("Bild"))
            if (auto* picture = findChild<QPushButton*>("JvXPButton91"))
                bild->setText(picture->text());
    if (currentPage() == zk::Page::Fahrzeuge && vehicles()) vehicles()->FahrzeugeShow();
    const QString lit = messageText(this, "msgLampOn"), dark = messageText(this, "msgLampOff");
    for (Lamp* lamp : findChildren<Lamp*>()) lamp->setStateTexts(lit, dark);
    useQtTexts(this, language);
    for (QWidget* window : windows) nameIconButtons(window);
    // As on any change of language: widgets that form texts from translated ones form them anew.
    for (QWidget* window : windows) {
        QEvent changed(QEvent::LanguageChange);
        QCoreApplication::sendEvent(window, &changed);
    }
}

}  // namespace zk::ui
