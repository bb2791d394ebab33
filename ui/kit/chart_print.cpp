/*
 * Shows a chart in a print preview that can also save it as a PDF. printTraceChart first gives the
 * live chart a look for paper, then runs the modal preview, and restores the chart when that
 * returns. Preview, printer and PDF all go through the same PagePainter callback, which has to
 * give the same page however often it is called.
 */
#include "ui/kit/chart_print.h"

#include <qcustomplot.h>

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <QToolBar>
#include <vector>

#include "ui/kit/message_texts.h"

namespace zk::ui {

// Falls back to the home folder when the platform names no documents folder. The time stamp goes
// down to the minute, so two suggestions within one minute are equal.
QString suggestedPdfPath() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty()) folder = QDir::homePath();
    const QString stamp = QDateTime::currentDateTime().toString("yyyy-MM-dd-hh-mm");
    return QDir(folder).filePath("ZELKOR-II_" + stamp + ".pdf");
}

QString askPdfPath(QWidget* parent, const QString& suggested) {
    QString path = QFileDialog::getSaveFileName(parent, messageText(parent, "msgSavePdf"),
                                                suggested, QStringLiteral("PDF (*.pdf)"));
    // A cancelled dialog stays an empty path. "chart" becomes "chart.pdf" and "chart.v2" becomes
    // "chart.v2.pdf", while "chart.PDF" is left as it is.
    if (!path.isEmpty() && QFileInfo(path).suffix().compare("pdf", Qt::CaseInsensitive) != 0)
        path += ".pdf";
    return path;
}

// Returns false for an empty path; otherwise success is judged by the file on disk, which must
// exist and hold data. A null layoutFrom leaves the printer's default page layout.
bool writePdf(const QString& path, const PagePainter& paint, const QPrinter* layoutFrom) {
    if (path.isEmpty()) return false;
    {
        // The inner block destroys the printer, and so finishes its output, before the file is
        // examined.
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(path);
        pdf.setCreator(QStringLiteral("ZELKOR-II"));
        if (layoutFrom) pdf.setPageLayout(layoutFrom->pageLayout());
        paint(&pdf);
    }
    const QFileInfo written(path);
    return written.exists() && written.size() > 0;
}

// Blocks until the dialog closes. That is why the closures may hold paint and ask by reference:
// both outlive the dialog.
void runPrintPreview(QWidget* parent, const PagePainter& paint, const PdfPathQuestion& ask) {
    QPrintPreviewDialog preview(parent);
    preview.setWindowTitle(QStringLiteral("ZELKOR-II Printpreview"));
    // The dialog emits this again when it has to rebuild its pages, for instance after a change of
    // orientation.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&paint](QPrinter* printer) { paint(printer); });
    // Our texts are read from the window that asked for the preview: the preview is a window
    // of its own.
    const QString saveText = messageText(parent, "msgSavePdf");
    auto* save = new QAction(saveText + QStringLiteral("…"), &preview);
    save->setObjectName("savePdf");
    save->setIcon(preview.style()->standardIcon(QStyle::SP_DialogSaveButton));
    save->setToolTip(saveText);
    QObject::connect(save, &QAction::triggered, &preview, [parent, &preview, &paint, &ask] {
        // With no question function the path stays empty and nothing is saved, just as after a
        // cancelled question.
        const QString path = ask ? ask(&preview, suggestedPdfPath()) : QString();
        if (path.isEmpty()) return;
        // Passing the preview's printer gives the PDF the paper size and orientation chosen in the
        // dialog.
        if (!writePdf(path, paint, preview.printer()))
            tellPlain(&preview, QMessageBox::Warning,
                      messageText(parent, "msgPdfNotSaved").arg(QDir::toNativeSeparators(path)));
    });
    if (auto* bar = preview.findChild<QToolBar*>()) {
        bar->addSeparator();
        bar->addAction(save);
    } else {
        preview.addAction(save);
    }
    preview.exec();
}

void paintChartOnPage(QCustomPlot* chart, QPrinter* printer) {
    QCPPainter painter(printer);
    const QRectF page = printer->pageRect(QPrinter::DevicePixel);
    // At least 1, so that a chart without a size does not cause a division by zero.
    const double w = std::max(chart->width(), 1);
    const double h = std::max(chart->height(), 1);
    // The smaller ratio keeps the proportions and fits both sides: a chart of 800 x 400 on a page
    // of 1600 x 2000 gives min(2, 5) = 2.
    const double scale = std::min(page.width() / w, page.height() / h);
    painter.setMode(QCPPainter::pmVectorized);
    // setMode adds a flag, so both modes hold: drawing stays vector based and skips the pixmap
    // caches.
    painter.setMode(QCPPainter::pmNoCaching);
    painter.scale(scale, scale);
    chart->toPainter(&painter, static_cast<int>(w), static_cast<int>(h));
}

namespace {

// What printing changes on a trace chart, and puts back when the preview has closed.
class PrintLook {
  public:
    // Changes the chart on screen itself, not a copy, so the paper look is visible there while the
    // preview is open.
    PrintLook(QCustomPlot* chart, const QString& title) : chart_(chart) {
        wall_ = chart->axisRect()->backgroundBrush();
        chart->axisRect()->setBackground(Qt::white);
        for (int i = 0; i < chart->graphCount(); ++i) {
            QCPGraph* g = chart->graph(i);
            pens_.push_back(g->pen());
            QPen pen = g->pen();
            // Lime, yellow and other light colours vanish on white paper.
            if (pen.color().lightness() > 150) pen.setColor(pen.color().darker(200));
            g->setPen(pen);
        }
        // Moves the existing content down one row to free row 0 for the title.
        chart->plotLayout()->insertRow(0);
        title_ = new QCPTextElement(chart, title, QFont(chart->font().family(), 11, QFont::Bold));
        title_->setTextColor(Qt::black);
        chart->plotLayout()->addElement(0, 0, title_);
        chart->replot();
    }
    ~PrintLook() {
        // remove also deletes the title element; simplify then drops the empty row, so repeated
        // printing does not pile up blank rows.
        chart_->plotLayout()->remove(title_);
        chart_->plotLayout()->simplify();
        chart_->axisRect()->setBackground(wall_);
        // Pens go back by graph index; checking both counts keeps the access in range if the
        // number of graphs has changed.
        for (int i = 0; i < chart_->graphCount() && i < static_cast<int>(pens_.size()); ++i)
            chart_->graph(i)->setPen(pens_[static_cast<std::size_t>(i)]);
        chart_->replot();
    }
    // A copy would undo the look a second time and remove a title that is already deleted.
    PrintLook(const PrintLook&) = delete;
    PrintLook& operator=(const PrintLook&) = delete;

  private:
    QCustomPlot* chart_;
    QBrush wall_;
    std::vector<QPen> pens_;
    QCPTextElement* title_ = nullptr;
};

}  // namespace

void printTraceChart(QCustomPlot* chart, const QString& title, QWidget* parent,
                     const PdfPathQuestion& ask) {
    if (!chart) return;
    // Must be a named object: it has to live until the preview returns, and its destructor then
    // restores the chart.
    const PrintLook look(chart, title);
    runPrintPreview(
        parent, [chart](QPrinter* printer) { paintChartOnPage(chart, printer); }, ask);
}

}  // namespace zk::ui
