#pragma once
// The chart print preview "ZELKOR-II Printpreview", shared by every "Ausdruck" button. Besides
// printing it saves the page as a PDF file ("Als PDF speichern..." in its tool bar), since many
// workshops have no printer at the bench.
#include <QString>
#include <functional>

class QCustomPlot;
class QPrinter;
class QWidget;

namespace zk::ui {

// Asks where to save the PDF; `suggested` is a full path. Empty answer: cancelled.
using PdfPathQuestion = std::function<QString(QWidget* parent, const QString& suggested)>;

// The save dialog of the desktop, starting in the documents folder.
QString askPdfPath(QWidget* parent, const QString& suggested);
// "<documents>/ZELKOR-II_yyyy-mm-dd-hh-nn.pdf" for now.
QString suggestedPdfPath();

// Paints one page for `printer`; the same painter code serves the preview, the printer and the
// PDF file.
using PagePainter = std::function<void(QPrinter* printer)>;

// Shows the modal preview titled "ZELKOR-II Printpreview" and returns when it closes.
void runPrintPreview(QWidget* parent, const PagePainter& paint,
                     const PdfPathQuestion& ask = askPdfPath);

// Writes the page into a PDF file with the given page layout source (orientation, size);
// false when the file could not be written.
bool writePdf(const QString& path, const PagePainter& paint, const QPrinter* layoutFrom);

// Previews a trace chart: a title line (the vehicle) above it and a white back wall while the
// preview is open; light curve colours print darker. Everything is restored afterwards.
void printTraceChart(QCustomPlot* chart, const QString& title, QWidget* parent,
                     const PdfPathQuestion& ask = askPdfPath);

// Paints the whole chart scaled to fit the printer's page.
void paintChartOnPage(QCustomPlot* chart, QPrinter* printer);

}  // namespace zk::ui
