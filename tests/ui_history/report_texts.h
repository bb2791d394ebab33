#pragma once
// Test helpers: the history texts of a built language file, and a PDF's text by pdftotext.
#include <QMap>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>

#include "language/language_document.h"
#include "language/language_file.h"
#include "language/scramble.h"

namespace zk::test {

// "histBefore" -> "Before" from language/<file> of the build (Form1's hidden labels).
inline QMap<QString, QString> historyTextsOf(const QString& file) {
    QMap<QString, QString> texts;
    const auto bytes = zk::language::readLanguageFile(
        (QString(ZK_BUILT_LANGUAGE_FOLDER) + "/" + file).toStdString(), zk::language::kLanguageKey);
    if (!bytes) return texts;
    for (const auto& e : zk::language::parseDocument(*bytes).entries)
        if (e.window == "Form1" && QString::fromStdString(e.control).startsWith("hist"))
            texts.insert(QString::fromStdString(e.control), QString::fromStdString(e.value));
    return texts;
}

// The PDF's text in reading order, or an empty text when pdftotext is missing or fails.
inline QString pdfText(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral(ZK_PDFTOTEXT), {"-layout", "-enc", "UTF-8", pdf, "-"});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A word on a page of the PDF, where pdftotext found it (points, from the page's top left).
struct PdfWord {
    int page = 0;  // from 0
    QRectF box;
    QString text;
};

inline QList<PdfWord> pdfWords(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral(ZK_PDFTOTEXT), {"-bbox", "-enc", "UTF-8", pdf, "-"});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    QList<PdfWord> words;
    int page = -1;
    qsizetype from = 0;
    for (const QString& piece : html.split("<page ")) {
        (void)from;
        ++page;
        for (auto m = word.globalMatch(piece); m.hasNext();) {
            const auto w = m.next();
            words.push_back({page - 1,
                             QRectF(QPointF(w.captured(1).toDouble(), w.captured(2).toDouble()),
                                    QPointF(w.captured(3).toDouble(), w.captured(4).toDouble())),
                             w.captured(5)});
        }
    }
    return words;
}

inline bool havePdfToText() {
    return !QString(ZK_PDFTOTEXT).isEmpty() && !QString(ZK_PDFTOTEXT).endsWith("NOTFOUND");
}

}  // namespace zk::test
