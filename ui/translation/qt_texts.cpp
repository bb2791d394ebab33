/*
 * Keeps one translator for Qt's own texts under the owner and loads or removes it as the language
 * changes.
 */
#include "ui/translation/qt_texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace zk::ui {

void useQtTexts(QObject* owner, int language) {
    const QString name = QStringLiteral("qtTexts");
    auto* qt = owner->findChild<QTranslator*>(name, Qt::FindDirectChildrenOnly);
    if (!qt) {
        qt = new QTranslator(owner);
        qt->setObjectName(name);
    }
    const int wanted = language == 1 ? 1 : 2;
    // A new translator has no such property, which reads as 0 and matches neither 1 nor 2, so the
    // first call gets past here.
    if (qt->property("language").toInt() == wanted) return;
    qt->setProperty("language", wanted);
    QCoreApplication::removeTranslator(qt);
    if (wanted == 1 &&
        qt->load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
}

}  // namespace zk::ui
