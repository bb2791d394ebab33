// make_help_pdf SOURCE.md OUTPUT.pdf
// Turns one help text (Markdown, drawings as SVG files beside it) into an A4 PDF with a footer
// line carrying the title and the page number. Runs at build time, no window needed
// (QT_QPA_PLATFORM=offscreen). Exit status 1 with one line on standard error when the text or a
// drawing cannot be read or the PDF cannot be written.
#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgRenderer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextObjectInterface>
#include <QTextTable>
#include <cstdio>
#include <map>
#include <memory>

namespace {

constexpr int kResolution = 600;  // dots per inch of the PDF's coordinates
const QColor kHeading(0x1F, 0x3B, 0x6E);
const QColor kNoteBackground(0xFF, 0xF1, 0xCC);
const QColor kTableHeader(0xE4, 0xE9, 0xF2);

[[noreturn]] void fail(const QString& message) {
    std::fprintf(stderr, "make_help_pdf: %s\n", qPrintable(message));
    std::exit(1);
}

// Draws the images of the text, which are SVG drawings, as vector graphics. Their size is the
// drawing's own width and height (pixels at 96 per inch), narrowed to the text width.
class SvgDrawings : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

  public:
    explicit SvgDrawings(QString folder) : folder_(std::move(folder)) {}

    QSvgRenderer* drawing(const QString& name) {
        auto it = drawings_.find(name);
        if (it != drawings_.end()) return it->second.get();
        auto renderer = std::make_unique<QSvgRenderer>(QDir(folder_).filePath(name));
        if (!renderer->isValid()) renderer.reset();  // tried once, remembered as missing
        return drawings_.emplace(name, std::move(renderer)).first->second.get();
    }

    QSizeF intrinsicSize(QTextDocument* doc, int, const QTextFormat& format) override {
        QSvgRenderer* svg = drawing(format.toImageFormat().name());
        if (!svg) return {};
        const QPaintDevice* device = doc->documentLayout()->paintDevice();
        const qreal scale = device ? device->logicalDpiY() / 96.0 : 1.0;
        QSizeF size = QSizeF(svg->defaultSize()) * scale;
        const qreal room = doc->pageSize().width() - 2 * doc->documentMargin();
        if (size.width() > room) size = size * (room / size.width());
        return size;
    }

    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int,
                    const QTextFormat& format) override {
        if (QSvgRenderer* svg = drawing(format.toImageFormat().name())) svg->render(painter, rect);
    }

  private:
    QString folder_;
    std::map<QString, std::unique_ptr<QSvgRenderer>> drawings_;
};

QString readText(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) fail("cannot read " + path);
    return QString::fromUtf8(f.readAll());
}

QString titleOf(const QString& markdown) {
    for (const QString& line : markdown.split('\n'))
        if (line.startsWith("# ")) return line.mid(2).trimmed();
    return {};
}

// Headings in the program's blue, notes (block quotes) on a light amber background.
void styleBlocks(QTextDocument& doc) {
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        QTextCursor cursor(b);
        if (b.blockFormat().headingLevel() > 0) {
            QTextBlockFormat bf;
            bf.setTopMargin(b.blockFormat().headingLevel() == 1 ? 0 : 10);
            bf.setBottomMargin(4);
            // A second title starts a new page (a document with two languages).
            const bool laterTitle = b.blockFormat().headingLevel() == 1 && b != doc.begin();
            bf.setPageBreakPolicy(laterTitle ? QTextFormat::PageBreak_AlwaysBefore
                                             : QTextFormat::PageBreak_Auto);
            cursor.mergeBlockFormat(bf);
            cursor.select(QTextCursor::BlockUnderCursor);
            QTextCharFormat cf;
            cf.setForeground(kHeading);
            cursor.mergeCharFormat(cf);
        } else if (b.blockFormat().hasProperty(QTextFormat::BlockQuoteLevel)) {
            QTextBlockFormat bf;
            bf.setBackground(kNoteBackground);
            bf.setLeftMargin(8);
            bf.setRightMargin(8);
            cursor.mergeBlockFormat(bf);
        }
    }
}

// A cell starting with an empty paragraph (the Markdown reader leaves one in the first cell)
// loses it; the cells of the first row are bold and shaded.
void styleCell(const QTextTableCell& cell, bool header) {
    QTextCursor cursor = cell.firstCursorPosition();
    if (cursor.block().text().isEmpty() && cursor.block().next().isValid() &&
        cell.lastCursorPosition().block() != cursor.block())
        cursor.deleteChar();
    if (!header) return;
    cursor = cell.firstCursorPosition();
    cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.mergeCharFormat(bold);
    QTextTableCellFormat format = cell.format().toTableCellFormat();
    format.setBackground(kTableHeader);
    QTextTableCell(cell).setFormat(format);
}

// Tables with thin lines, some room in the cells and a shaded first row, across the text width.
void styleTables(QTextFrame* frame) {
    for (QTextFrame* child : frame->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(child)) {
            QTextTableFormat tf = table->format();
            tf.setBorder(1);
            tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            tf.setBorderBrush(QColor(0x90, 0x90, 0x90));
            tf.setBorderCollapse(true);
            tf.setCellPadding(4);
            tf.setCellSpacing(0);
            tf.setWidth(QTextLength(QTextLength::PercentageLength, 100));
            tf.setHeaderRowCount(1);
            table->setFormat(tf);
            for (int r = 0; r < table->rows(); ++r)
                for (int c = 0; c < table->columns(); ++c) styleCell(table->cellAt(r, c), r == 0);
        }
        styleTables(child);
    }
}

// Every drawing named in the text must be there: a missing one fails the build.
void checkDrawings(QTextDocument& doc, SvgDrawings& drawings) {
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (f.isImageFormat() && !drawings.drawing(f.toImageFormat().name()))
                fail("cannot draw " + f.toImageFormat().name());
        }
}

// Sets a page break before `block`; false when it has one already.
bool breakBefore(const QTextBlock& block) {
    if (block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) return false;
    QTextBlockFormat bf;
    bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    QTextCursor(block).mergeBlockFormat(bf);
    return true;
}

int pageOf(qreal y, qreal pageHeight) {
    return int(y / pageHeight);
}

// A heading at the foot of a page whose text starts on the next page moves to that page too.
bool moveStrandedHeading(QTextDocument& doc) {
    const qreal page = doc.pageSize().height();
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (b.blockFormat().headingLevel() == 0 || !b.next().isValid()) continue;
        if (pageOf(layout->blockBoundingRect(b.next()).bottom(), page) <=
            pageOf(layout->blockBoundingRect(b).top(), page))
            continue;
        if (!breakBefore(b)) continue;
        // The text under it no longer needs a break of its own (a table rule may have set one).
        QTextBlockFormat bf;
        bf.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
        QTextCursor(b.next()).mergeBlockFormat(bf);
        return true;
    }
    return false;
}

// A table that would run over a page end but fits on one page moves to the next page, with the
// paragraph right above it (its heading or the sentence that introduces it).
bool moveSplitTable(QTextDocument& doc) {
    const qreal page = doc.pageSize().height();
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    for (QTextFrame* frame : doc.rootFrame()->childFrames()) {
        auto* table = qobject_cast<QTextTable*>(frame);
        if (!table) continue;
        const QRectF r = layout->frameBoundingRect(table);
        if (r.height() >= page || pageOf(r.top(), page) == pageOf(r.bottom() - 1, page)) continue;
        const QTextBlock above = doc.findBlock(table->firstPosition() - 1);
        if (above.isValid() && breakBefore(above)) return true;
    }
    return false;
}

// One move at a time, each after a complete layout, as every move shifts what follows.
void keepTogether(QTextDocument& doc) {
    for (int round = 0; round < 50; ++round) {
        (void)doc.documentLayout()->documentSize();  // lays the whole document out
        if (!moveStrandedHeading(doc) && !moveSplitTable(doc)) return;
    }
}

void drawFooter(QPainter& p, const QRectF& area, const QString& title, int page, int pages) {
    p.save();
    QFont font("DejaVu Sans", 8);
    p.setFont(font);
    p.setPen(QPen(QColor(0x70, 0x70, 0x70), kResolution / 200.0));
    p.drawLine(area.topLeft(), area.topRight());
    const QRectF text = area.adjusted(0, kResolution / 30.0, 0, 0);
    p.drawText(text, Qt::AlignLeft | Qt::AlignTop, "ZELKOR-II  \u2013  " + title);
    p.drawText(text, Qt::AlignRight | Qt::AlignTop, QString("%1 / %2").arg(page).arg(pages));
    p.restore();
}

void writePdf(QTextDocument& doc, const QString& title, const QString& outputPath) {
    QSaveFile out(outputPath);
    if (!out.open(QIODevice::WriteOnly)) fail("cannot write " + outputPath);
    {
        QPdfWriter pdf(&out);
        pdf.setResolution(kResolution);
        pdf.setCreator("zelkor2");
        pdf.setTitle(title);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(20, 15, 18, 12), QPageLayout::Millimeter));
        doc.documentLayout()->setPaintDevice(&pdf);
        const qreal footer = kResolution * 0.35;
        const QSizeF body(pdf.width(), pdf.height() - footer);
        doc.setPageSize(body);
        keepTogether(doc);

        QPainter p(&pdf);
        const int pages = doc.pageCount();
        for (int i = 0; i < pages; ++i) {
            if (i > 0) pdf.newPage();
            p.save();
            const QRectF view(0, i * body.height(), body.width(), body.height());
            p.translate(0, -view.top());
            p.setClipRect(view);
            QAbstractTextDocumentLayout::PaintContext context;
            context.clip = view;
            context.palette.setColor(QPalette::Text, Qt::black);
            doc.documentLayout()->draw(&p, context);
            p.restore();
            drawFooter(p, QRectF(0, body.height() + footer * 0.3, body.width(), footer * 0.7),
                       title, i + 1, pages);
        }
        if (!p.end()) fail("cannot write " + outputPath);
    }
    if (!out.commit()) fail("cannot write " + outputPath);
}

// Only what concerns the document reaches standard error, not the platform's notes about the
// environment of a build machine.
void quietMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtDebugMsg || type == QtInfoMsg) return;
    if (message.startsWith("QStandardPaths:")) return;
    std::fprintf(stderr, "make_help_pdf: %s\n", qPrintable(message));
}

}  // namespace

int main(int argc, char** argv) {
    qInstallMessageHandler(quietMessages);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) fail("usage: make_help_pdf SOURCE.md OUTPUT.pdf");
    const QString source = args.at(1);
    const QString markdown = readText(source);

    QTextDocument doc;
    doc.setDefaultFont(QFont("DejaVu Sans", 10));
    doc.setDocumentMargin(0);
    SvgDrawings drawings(QFileInfo(source).absolutePath());
    doc.documentLayout()->registerHandler(QTextFormat::ImageObject, &drawings);
    doc.setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);
    checkDrawings(doc, drawings);
    styleBlocks(doc);
    styleTables(doc.rootFrame());
    writePdf(doc, titleOf(markdown), args.at(2));
    return 0;
}

#include "make_help_pdf.moc"
