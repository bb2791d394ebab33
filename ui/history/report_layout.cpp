/*
 * Turns a ReportInput into pages on a paged device, be it the PDF file or the printer of the
 * preview. ReportBuilder first measures the whole report as a list of blocks with fixed heights,
 * paginate spreads their indexes over pages, and paintReport then calls each block's draw function
 * at its place. Because heights are settled before painting starts, measuring and drawing have to
 * use the same fonts, widths and device. writeReportPdf wraps this in a file that replaces its
 * target only on success, and writeNewReport adds the folder and the file name.
 */
#include "ui/history/report_layout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImageReader>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "history/visit_screws.h"
#include "ui/history/before_after_chart.h"

namespace zk::ui::history {
namespace {

using zk::history::FaultList;
using zk::history::KeptState;

constexpr int kThumbnailPixels = 640;

// One piece of the report that stays on one page.
struct Block {
    // In device pixels and final once the block is made: paginate adds these heights up, and draw
    // gets a rectangle of exactly this height.
    double height = 0;
    // Runs long after the function that built the block has returned, so local values must be
    // captured by value.
    std::function<void(QPainter&, const QRectF&)> draw;
    bool keepWithNext = false;  // a heading stays on the page of what it heads
};

// Sizes in device pixels for the device's resolution.
class Units {
  public:
    // There are 25.4 mm to the inch, so at 300 dpi perMm_ is about 11.8 and mm(5) about 59 pixels.
    // The vertical resolution serves for widths as well.
    explicit Units(const QPagedPaintDevice& d) : perMm_(d.logicalDpiY() / 25.4) {}
    double mm(double v) const { return v * perMm_; }

  private:
    double perMm_;
};

// Sizes are in points, so the text has the same size on paper whatever the resolution of the
// device.
QFont fontOf(double points, bool bold = false) {
    QFont f(QStringLiteral("Sans Serif"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

QString timeText(const QDateTime& t) {
    return t.toString(QStringLiteral("hh:mm"));
}

QString listTitle(FaultList list, const TextSource& text) {
    switch (list) {
        case FaultList::MotronicRead:
            return text("histMotronicRead");
        case FaultList::MotronicClear:
            return text("histMotronicClear");
        case FaultList::AbsRead:
            return text("histAbsRead");
        case FaultList::AbsClear:
            return text("histAbsClear");
    }
    return {};
}

// A key without a translation is shown as it is, so its reading still appears in the report.
QString instrumentName(const QString& key, const TextSource& text) {
    if (key == "voltmeter") return text("histVoltmeter");
    if (key == "thermometer") return text("histThermometer");
    if (key == "dwell-angle") return text("histDwellAngle");
    if (key == "dwell-percent") return text("histDwellPercent");
    if (key == "brake-fluid") return text("histBrakeFluid");
    return key;
}

// Measures the report section by section and collects the drawing as closures. Many of these use
// this, in_ and text_, and the builder keeps only references to the device, the input and the text
// source, so all of them must outlive the last draw call.
class ReportBuilder {
  public:
    ReportBuilder(QPagedPaintDevice& device, const ReportInput& in, const TextSource& text)
        : device_(device), in_(in), text_(text), u_(device) {
        width_ = device.width();
    }

    // The order of these calls is the order on paper. Sections without content add no block, not
    // even their heading. blocks_ is moved out at the end, so a builder serves for one call.
    std::vector<Block> blocks() {
        header();
        vehicle();
        synchronisation();
        faults();
        readings();
        notes();
        pictures();
        signature();
        return std::move(blocks_);
    }

  private:
    // Tied to the target device: metrics taken for the screen would wrap the text at other places
    // than the painter does.
    QFontMetricsF metrics(const QFont& f) const { return QFontMetricsF(f, &device_); }

    // A line of text (wrapped to the page width) as a block of its own.
    void textBlock(const QString& s, const QFont& font, double indent = 0, double spaceAbove = 0) {
        // The height of 1e6 is as good as unlimited, so only the width forces a wrap and the
        // result is the height the text needs.
        const QRectF box =
            metrics(font).boundingRect(QRectF(0, 0, width_ - indent, 1e6), Qt::TextWordWrap, s);
        // The space above is part of the block's height and is taken off again when drawing, so
        // the text gets exactly the height measured for it.
        blocks_.push_back({box.height() + spaceAbove, [=](QPainter& p, const QRectF& r) {
                               p.setFont(font);
                               p.drawText(r.adjusted(indent, spaceAbove, 0, 0),
                                          Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, s);
                           }});
    }

    void heading(const QString& s) {
        textBlock(s, fontOf(13, true), 0, u_.mm(5));
        blocks_.back().keepWithNext = true;
    }

    // Rows of cells; the first row may be a header in bold. A row is as high as its tallest
    // cell's wrapped text, so a long model, owner or VIN is never cut.
    void table(const std::vector<QStringList>& rows, const std::vector<double>& columns,
               bool header) {
        const QFont plain = fontOf(10), bold = fontOf(10, true);
        const double lineHeight = metrics(plain).height();
        const double rowHeight = lineHeight * 1.35;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const QStringList cells = rows[i];
            const bool isHeader = header && i == 0;
            const QFont font = isHeader ? bold : plain;
            double textHeight = 0;
            for (int c = 0; c < cells.size(); ++c) {
                QTextLayout cell(cellText(cells[c]), font, &device_);
                textHeight = std::max(textHeight, layOutCell(cell, cellBox(columns, c).width()));
            }
            // With a line height of 40 pixels a plain row is at least 54 high and a header row
            // 108. One line needs 40 + 14 = 54 and just fits the plain row; three lines need 120 +
            // 14 = 134 and raise either kind.
            const double height =
                std::max(rowHeight * (isHeader ? 2 : 1), textHeight + lineHeight * 0.35);
            blocks_.push_back(
                {height, [=, this](QPainter& p, const QRectF& r) {
                     for (int c = 0; c < cells.size(); ++c) {
                         // Laid out a second time because a QTextLayout cannot be copied into the
                         // closure. Text, font and box width are the same as in the measuring
                         // pass, so the lines break at the same places.
                         QTextLayout cell(cellText(cells[c]), font, p.device());
                         const QRectF box = cellBox(columns, c);
                         const double h = layOutCell(cell, box.width());
                         // Centred in the row's height, as a single line is.
                         cell.draw(&p,
                                   QPointF(r.left() + box.left(), r.top() + (r.height() - h) / 2));
                     }
                     if (isHeader)
                         p.drawLine(QPointF(r.left(), r.bottom()), QPointF(r.right(), r.bottom()));
                 }});
        }
    }

    // Cell c of a table row, from the row's left, 4 pixels short of the next.
    QRectF cellBox(const std::vector<double>& columns, int c) const {
        // Columns are fractions of the page width. With a width of 1000 and {0.15, 0.35, 0.15,
        // 0.35}, cell 2 starts at 500 and is 146 wide. A row may not have more cells than there
        // are columns. The height stays 0, as callers use only left and width.
        double x = 0;
        for (int k = 0; k < c; ++k) x += columns[std::size_t(k)] * width_;
        return QRectF(x, 0, columns[std::size_t(c)] * width_ - 4, 0);
    }

    // QTextLayout handles its text as one paragraph and does not break at a newline character; the
    // line separator makes it start a new line there.
    static QString cellText(QString text) { return text.replace(u'\n', QChar::LineSeparator); }

    // Wraps a cell's text at word boundaries, a word longer than the width anywhere; returns its
    // height.
    static double layOutCell(QTextLayout& layout, double width) {
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        double y = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width comes first, because a line's height is known only after it has been
            // filled. createLine returns an invalid line once the text is used up, which ends the
            // loop.
            line.setLineWidth(width);
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        layout.endLayout();
        return y;
    }

    // The title on a line of its own; below it the workshop's lines on the left and the dates on
    // the right, each in its own column, so a long workshop name wraps instead of running under
    // the title.
    void header() {
        const QFont small = fontOf(10), title = fontOf(18, true);
        const QString titleText = text_("histReportTitle");
        const double titleH =
            metrics(title)
                .boundingRect(QRectF(0, 0, width_, 1e6), Qt::TextWordWrap, titleText)
                .height();
        const QString workshop = in_.workshop.join('\n');
        QStringList dateLines{text_("histDate") + QStringLiteral(": ") + dayText(in_.made.date())};
        const zk::history::Visit& v = in_.visit;
        // The visit gets a line of its own only when it says more than the report's date. A visit
        // on the 3rd reported on the 5th shows both; a one-day visit reported the same day shows
        // the report's date alone.
        if (v.day.isValid() && (v.day != in_.made.date() || v.firstDay != v.day))
            dateLines << text_("histVisitDate") + QStringLiteral(": ") +
                             zk::history::visitDaysText(v);
        const QString dates = dateLines.join('\n');
        // The workshop has 60 percent of the width less a gap of 4 mm, the dates the remaining 40
        // percent. The measuring below and the drawing in the closure must use these same widths,
        // or the wrapped text would not fit its height.
        const double left = width_ * 0.6, gap = u_.mm(4);
        const int flags = Qt::TextWordWrap | Qt::AlignTop;
        const double workshopH =
            metrics(small).boundingRect(QRectF(0, 0, left - gap, 1e6), flags, workshop).height();
        const double datesH =
            metrics(small).boundingRect(QRectF(0, 0, width_ - left, 1e6), flags, dates).height();
        const double h = titleH + u_.mm(2) + std::max(workshopH, datesH);
        // The extra 3 mm separate the texts from the rule drawn along the block's bottom edge.
        blocks_.push_back({h + u_.mm(3), [=, this](QPainter& p, const QRectF& r) {
                               p.setFont(title);
                               p.drawText(QRectF(r.left(), r.top(), r.width(), titleH),
                                          Qt::AlignLeft | flags, titleText);
                               const double y = r.top() + titleH + u_.mm(2);
                               p.setFont(small);
                               p.drawText(QRectF(r.left(), y, left - gap, workshopH + 1),
                                          Qt::AlignLeft | flags, workshop);
                               p.drawText(QRectF(r.left() + left, y, width_ - left, datesH + 1),
                                          Qt::AlignRight | flags, dates);
                               p.drawLine(QPointF(r.left(), r.bottom()),
                                          QPointF(r.right(), r.bottom()));
                           }});
    }

    static QString dayText(const QDate& d) { return d.toString(QStringLiteral("dd.MM.yyyy")); }

    void vehicle() {
        heading(text_("histVehicle"));
        const VehicleLines& v = in_.vehicle;
        if (!v.chosen) {
            textBlock(text_("histNoVehicle"), fontOf(10));
            return;
        }
        table({{text_("histModel"), v.model, text_("histPlate"), v.plate},
               {text_("histVin"), v.vin, text_("histOwner"), v.owner},
               {text_("histYear"), v.year, text_("histColour"), v.colour}},
              {0.15, 0.35, 0.15, 0.35}, false);
    }

    // A dash means that the state was never kept, histInactive that it was kept with this channel
    // switched off. j counts from 0, while the captions count from 1.
    QString stateCell(const std::optional<zk::history::Dated<KeptState>>& s, std::size_t j,
                      bool peak) const {
        if (!s) return QStringLiteral("–");
        const auto& c = s->value.channels[j];
        if (!c.active) return text_("histInactive");
        return peak ? QString::number(c.peak) : signedMbar(c.deviation);
    }

    // A negative rpm means there is no value and prints as a dash. A state kept automatically at
    // 950 rpm reads "950 U/min, 10:42 (bei READY! gemerkt)" in German.
    QString rpmCell(const std::optional<zk::history::Dated<KeptState>>& s) const {
        if (!s) return text_("histNotKeptYet");
        const QString rpm = s->value.rpm < 0 ? QStringLiteral("–") : QString::number(s->value.rpm);
        QString cell = rpm + QLatin1Char(' ') + text_("histRpmUnit") + QStringLiteral(", ") +
                       stateTime(s->time);
        if (s->value.automatic) cell += QLatin1Char(' ') + text_("histAutomatic");
        return cell;
    }

    // The time, with the day when the visit spans days.
    QString stateTime(const QDateTime& t) const {
        const zk::history::Visit& v = in_.visit;
        return v.firstDay.isValid() && v.firstDay != v.day
                   ? t.toString(QStringLiteral("dd.MM. hh:mm"))
                   : timeText(t);
    }

    // Channel numbers start at 1 here; 0 or less means that the middle of the active channels was
    // the reference.
    QString referenceCell(const std::optional<zk::history::Dated<KeptState>>& s) const {
        if (!s) return QStringLiteral("–");
        return s->value.referenceChannel > 0 ? text_("histChannel").arg(s->value.referenceChannel)
                                             : text_("histMiddle");
    }

    QString toleranceCell(const std::optional<zk::history::Dated<KeptState>>& s) const {
        if (!s) return QStringLiteral("–");
        return text_("histTolerance").arg(s->value.toleranceMbar) + QStringLiteral(": ") +
               text_(s->value.withinTolerance() ? "histToleranceMet" : "histToleranceMissed");
    }

    void synchronisation() {
        const auto& v = in_.visit;
        // One of the two states is enough for the section, and the other one then shows as dashes
        // or "not kept". A previous visit alone does not bring it up; it only adds to the chart.
        if (!v.before && !v.after) return;
        heading(text_("histSynchronisation"));
        ChartInput chart;
        // The states are copied into chart, and the closure copies chart, so the drawing does not
        // reach back into the visit.
        if (v.before) chart.before = v.before->value;
        if (v.after) chart.after = v.after->value;
        if (v.previous) chart.previous = v.previous->value;
        const ChartTexts texts{text_("histBefore"), text_("histAfter"),
                               text_("histPrevious") + QStringLiteral(" ") +
                                   (v.previous ? dayText(v.previous->time.date()) : QString()),
                               text_("histChannel"), text_("histMbar")};
        // Of the 70 mm, 2 mm stay free above and below, which leaves 66 mm for the chart.
        blocks_.push_back({u_.mm(70), [=, this](QPainter& p, const QRectF& r) {
                               paintChart(p, r.adjusted(0, u_.mm(2), 0, -u_.mm(2)), chart, texts,
                                          true);
                           }});
        const QString mbar = QStringLiteral(" (") + text_("histMbar") + QStringLiteral(")");
        std::vector<QStringList> rows{
            {QString(), text_("histBefore") + QLatin1Char(' ') + text_("histPeak") + mbar,
             text_("histBefore") + QLatin1Char(' ') + text_("histDeviation") + mbar,
             text_("histAfter") + QLatin1Char(' ') + text_("histPeak") + mbar,
             text_("histAfter") + QLatin1Char(' ') + text_("histDeviation") + mbar}};
        // The table always lists four channels, the inactive ones included, so the rows stay in
        // the same place from report to report.
        for (std::size_t j = 0; j < 4; ++j)
            rows.push_back({text_("histChannel").arg(j + 1), stateCell(v.before, j, true),
                            stateCell(v.before, j, false), stateCell(v.after, j, true),
                            stateCell(v.after, j, false)});
        table(rows, {0.16, 0.21, 0.21, 0.21, 0.21}, true);
        const QString before = text_("histBefore") + QStringLiteral(": ");
        const QString after = text_("histAfter") + QStringLiteral(": ");
        table({{text_("histRpm"), before + rpmCell(v.before)},
               {QString(), after + rpmCell(v.after)},
               {text_("histReferenceCaption"), before + referenceCell(v.before)},
               {QString(), after + referenceCell(v.after)},
               {text_("histToleranceCaption"), before + toleranceCell(v.before)},
               {QString(), after + toleranceCell(v.after)}},
              {0.16, 0.84}, false);
        screws();
    }

    // A screw's difference to 0.1 mbar with its sign; "off" when a channel it names was off.
    QString differenceCell(const std::optional<double>& mbar, bool kept) const {
        // No number for a kept state means that a channel of the screw was off; without a kept
        // state there is nothing to compare, hence the dash.
        if (!mbar) return kept ? text_("histInactive") : QStringLiteral("–");
        // Rounds to tenths and drops a zero decimal: 2.04 gives "+2" and -1.26 gives "-1.3", shown
        // with the language's decimal sign. The sign is judged after rounding, so 0.04 prints as
        // "0" without a plus, and the conversion to int turns a negative zero from -0.04 into "0"
        // as well.
        const double tenths = std::round(*mbar * 10) / 10;
        const QString number = tenths == std::trunc(tenths)
                                   ? QString::number(static_cast<int>(tenths))
                                   : QString::number(tenths, 'f', 1);
        return localNumber(tenths > 0 ? QLatin1Char('+') + number : number, text_);
    }

    // The engine's adjusting screws, when their layout was known: each screw's difference before
    // and after, and whether the after lies within its tolerance.
    void screws() {
        const auto& v = in_.visit;
        const std::vector<zk::history::ScrewRow> screwRows = zk::history::screwRowsOf(v);
        if (screwRows.empty()) return;
        const QString difference = QLatin1Char(' ') + text_("histDeviation") +
                                   QStringLiteral(" (") + text_("histMbar") + QLatin1Char(')');
        std::vector<QStringList> rows{{QString(), text_("histBefore") + difference,
                                       text_("histAfter") + difference,
                                       text_("histToleranceCaption")}};
        for (const zk::history::ScrewRow& r : screwRows) {
            QStringList sides;
            // Each side lists its cylinders joined by a plus sign. Sides {1, 2} and {3, 4} become
            // "1+2 gegen 3+4" in German, in brackets after the screw's name.
            for (const zk::guide::CylinderSet set : {r.screw.side, r.screw.against}) {
                QStringList numbers;
                for (const int c : set.list()) numbers << QString::number(c);
                sides << numbers.join(QLatin1Char('+'));
            }
            // An empty withinAfter means there is no verdict, which must not read as a missed
            // tolerance.
            const QString verdict =
                !r.withinAfter ? QStringLiteral("–")
                               : text_(*r.withinAfter ? "histToleranceMet" : "histToleranceMissed");
            rows.push_back(
                {QString::fromStdString(r.screw.name) + QStringLiteral(" (") +
                     sides.join(QLatin1Char(' ') + text_("histAgainst") + QLatin1Char(' ')) +
                     QLatin1Char(')'),
                 differenceCell(r.before, v.before.has_value()),
                 differenceCell(r.after, v.after.has_value()), verdict});
        }
        table(rows, {0.3, 0.22, 0.22, 0.26}, true);
    }

    void faults() {
        if (in_.visit.faults.empty()) return;
        heading(text_("histFaults"));
        for (const auto& f : in_.visit.faults) {
            textBlock(listTitle(f.value.list, text_) + QStringLiteral(" (") + stateTime(f.time) +
                          QStringLiteral(")"),
                      fontOf(10, true), 0, u_.mm(1.5));
            // An empty list is a result too: the line shows that the memory was read or cleared
            // and gave no entries.
            if (f.value.lines.isEmpty()) textBlock(text_("histNoLines"), fontOf(10), u_.mm(5));
            for (const QString& line : f.value.lines) textBlock(line, fontOf(10), u_.mm(5));
        }
    }

    void readings() {
        if (in_.visit.readings.empty()) return;
        heading(text_("histReadings"));
        std::vector<QStringList> rows;
        for (const auto& r : in_.visit.readings) {
            QString value = localNumber(r.value.value, text_);
            // A brake-fluid value without a unit is a position on a scale, so "40" becomes "40 von
            // 100". Other values get their unit when there is one: "12.6" with unit V becomes
            // "12,6 V". A verdict follows after a dash.
            if (r.value.instrument == QLatin1String("brake-fluid") && r.value.unit.isEmpty())
                value = text_("histBrakeFluidScale").arg(value);
            else if (!r.value.unit.isEmpty())
                value += QLatin1Char(' ') + r.value.unit;
            if (!r.value.verdict.isEmpty()) value += QStringLiteral(" – ") + r.value.verdict;
            rows.push_back({instrumentName(r.value.instrument, text_), value, stateTime(r.time)});
        }
        table(rows, {0.3, 0.5, 0.2}, false);
    }

    void notes() {
        const zk::history::ReportNotes& n = in_.notes;
        if (n.odometer.isEmpty() && n.work.isEmpty() && n.remark.isEmpty()) return;
        heading(text_("histNotes"));
        std::vector<QStringList> rows;
        if (!n.odometer.isEmpty()) rows.push_back({text_("histOdometer"), n.odometer});
        if (!n.work.isEmpty()) rows.push_back({text_("histWorkDone"), n.work});
        if (!n.remark.isEmpty()) rows.push_back({text_("histRemark"), n.remark});
        for (const QStringList& row : rows) {
            textBlock(row[0], fontOf(10, true), 0, u_.mm(1.5));
            // Keeps the caption on the page where its text begins.
            blocks_.back().keepWithNext = true;
            textBlock(row[1], fontOf(10), u_.mm(5));
        }
    }

    // Place, date and signature, on lines to write on.
    void signature() {
        const QFont small = fontOf(9);
        const QString date = text_("histSignatureDate"), sign = text_("histSignature");
        const double h = u_.mm(22);
        blocks_.push_back({h, [=, this](QPainter& p, const QRectF& r) {
                               // Measured from the bottom: the caption takes one text height, the
                               // line sits 2 pixels above it, and the rest of the 22 mm stays free
                               // for writing. Each line is 40 percent of the width, which leaves
                               // 20 percent between them.
                               const double lineY = r.bottom() - metrics(small).height() - 2;
                               const double w = r.width() * 0.4;
                               p.setFont(small);
                               for (const auto& [x, caption] :
                                    {std::pair{r.left(), date}, std::pair{r.right() - w, sign}}) {
                                   p.drawLine(QPointF(x, lineY), QPointF(x + w, lineY));
                                   p.drawText(QRectF(x, lineY + 2, w, r.bottom() - lineY),
                                              Qt::AlignLeft | Qt::AlignTop, caption);
                               }
                           }});
    }

    void pictures() {
        if (in_.pictures.empty()) return;
        heading(text_("histPictures"));
        const std::vector<ReportPicture> pics = in_.pictures;
        const QString unreadable = text_("histPictureUnreadable");
        const double gap = u_.mm(3);
        blocks_.push_back(
            {u_.mm(45), [=, this](QPainter& p, const QRectF& r) {
                 // Four cells and three gaps fill the width: at 1000 pixels with gaps of 30 each
                 // cell is 227.5 wide. The cells keep this size when there are fewer pictures, and
                 // at most four are drawn.
                 const double w = (r.width() - 3 * gap) / 4;
                 p.setFont(fontOf(8));
                 for (std::size_t i = 0; i < pics.size() && i < 4; ++i) {
                     const QRectF cell(r.left() + double(i) * (w + gap), r.top() + u_.mm(2), w,
                                       r.height() - u_.mm(2));
                     const QImage& img = pics[i].thumbnail;
                     // A null image marks a file that could not be read; its cell shows a frame
                     // with the file name, so the gap is explained on paper.
                     if (img.isNull()) {
                         p.drawRect(cell);
                         p.drawText(cell.adjusted(4, 4, -4, -4),
                                    Qt::AlignCenter | Qt::TextWrapAnywhere,
                                    unreadable.arg(QFileInfo(pics[i].path).fileName()));
                         continue;
                     }
                     // Fits the picture into the cell without distortion, aligned to the top left:
                     // 640 x 480 in a cell of 500 x 480 becomes 500 x 375.
                     QSizeF size = img.size();
                     size.scale(cell.size(), Qt::KeepAspectRatio);
                     const QRectF target(cell.left(), cell.top(), size.width(), size.height());
                     p.drawImage(target, img);
                 }
             }});
    }

    QPagedPaintDevice& device_;
    const ReportInput& in_;
    const TextSource& text_;
    Units u_;
    double width_ = 0;
    std::vector<Block> blocks_;
};

// Greedy: a block that does not fit on the page's rest starts a new page.
std::vector<std::vector<std::size_t>> paginate(const std::vector<Block>& blocks, double height) {
    // Starts with one page, so even an empty list of blocks gives a page for paintReport to
    // number.
    std::vector<std::vector<std::size_t>> pages(1);
    double used = 0;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        // A heading counts together with the block after it. On a page of 100 with 70 used, a
        // heading of 12 would fit by itself, but with a following block of 25 the sum is 107, so
        // both move to the next page.
        const double next =
            blocks[i].keepWithNext && i + 1 < blocks.size() ? blocks[i + 1].height : 0;
        // The test for an empty page lets a block taller than the page be placed where it is;
        // without it a blank page would come first.
        if (used + blocks[i].height + next > height && !pages.back().empty()) {
            pages.emplace_back();
            used = 0;
        }
        pages.back().push_back(i);
        used += blocks[i].height;
    }
    return pages;
}

}  // namespace

std::vector<ReportPicture> loadPictures(const QStringList& paths) {
    std::vector<ReportPicture> pictures;
    for (const QString& path : paths) {
        QImageReader reader(path);
        // Applies the orientation stored in the picture. The bound below is a square, so the
        // longer side keeps to it whether or not the picture is turned by 90 degrees.
        reader.setAutoTransform(true);
        const QSize size = reader.size();
        // The size is set before read, so the reader delivers the small picture directly: 4000 x
        // 3000 becomes 640 x 480. Smaller pictures are not enlarged, and a file whose size is
        // unknown is read as it is.
        if (size.isValid() && std::max(size.width(), size.height()) > kThumbnailPixels)
            reader.setScaledSize(
                size.scaled(kThumbnailPixels, kThumbnailPixels, Qt::KeepAspectRatio));
        // An unreadable file stays in the list with a null image, because makeReport names it in a
        // message and the report draws a frame for it.
        pictures.push_back({path, reader.read()});
    }
    return pictures;
}

QString localNumber(const QString& kept, const TextSource& text) {
    const QString decimal = text("histDecimal");
    // The separator comes from the language's texts; anything but a single character leaves the
    // number as it was kept.
    if (decimal.size() != 1) return kept;
    // With "," as separator "12.6" becomes "12,6". The loop runs from the second to the last but
    // one character, so both neighbours exist, and texts shorter than three characters pass
    // unchanged.
    QString shown = kept;
    // Only a separator between digits: "---" and words stay as they are.
    for (qsizetype i = 1; i + 1 < shown.size(); ++i)
        if ((shown[i] == u',' || shown[i] == u'.') && shown[i - 1].isDigit() &&
            shown[i + 1].isDigit())
            shown[i] = decimal[0];
    return shown;
}

// Returns the number of pages, or 0 when no painter could be started on the device. The page size,
// margins and resolution must be set beforehand, because the blocks are measured from them at
// once.
int paintReport(QPagedPaintDevice& device, const ReportInput& input, const TextSource& text) {
    const Units u(device);
    // The blocks' drawing reads the builder's units and texts: it lives until the last page.
    ReportBuilder builder(device, input, text);
    const std::vector<Block> blocks = builder.blocks();
    const double header = u.mm(7);
    const double footer = u.mm(8);
    // On the A4 page of writeReportPdf 297 mm less margins of 15 and 12 leave 270; less 7 for the
    // header and 8 for the footer, 255 mm remain for blocks.
    const double bodyHeight = device.height() - header - footer;
    const auto pages = paginate(blocks, bodyHeight);
    QPainter p(&device);
    if (!p.isActive()) return 0;
    p.setPen(Qt::black);
    const QFont small = fontOf(8);
    // The registration and the date on every page, so a loose page finds its vehicle.
    QStringList running;
    if (input.vehicle.chosen && !input.vehicle.plate.trimmed().isEmpty())
        running << input.vehicle.plate.trimmed();
    running << input.made.toString(QStringLiteral("dd.MM.yyyy"));
    const QString runningText = running.join(QStringLiteral(" · "));
    for (std::size_t n = 0; n < pages.size(); ++n) {
        // The device already stands on its first page when painting begins; a call before page 0
        // would leave a blank sheet.
        if (n > 0) device.newPage();
        p.setFont(small);
        const QRectF top(0, 0, device.width(), header);
        p.drawText(top.adjusted(0, 0, 0, -u.mm(2)), Qt::AlignRight | Qt::AlignTop, runningText);
        double y = header;
        for (std::size_t i : pages[n]) {
            const QRectF r(0, y, device.width(), blocks[i].height);
            // Blocks set their own fonts, and the chart may change more; save and restore keep
            // that from reaching the next block or the footer.
            p.save();
            blocks[i].draw(p, r);
            p.restore();
            y += blocks[i].height;
        }
        p.setFont(small);
        const QRectF foot(0, device.height() - footer, device.width(), footer);
        p.drawText(foot, Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("ZELKOR-II"));
        p.drawText(foot, Qt::AlignHCenter | Qt::AlignBottom,
                   text("histPage").arg(n + 1).arg(pages.size()));
    }
    return int(pages.size());
}

QString writeReportPdf(const QString& path, const ReportInput& input, const TextSource& text) {
    // QSaveFile writes to a temporary file and puts it in place at commit, so an attempt that
    // fails earlier leaves whatever is at path untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    bool painted = false;
    {
        // The inner scope ends the QPdfWriter before the size is checked and the file committed,
        // so nothing can still write to it.
        QPdfWriter pdf(&file);
        pdf.setCreator(QStringLiteral("ZELKOR-II"));
        pdf.setTitle(text("histReportTitle"));
        pdf.setResolution(300);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(18, 15, 15, 12), QPageLayout::Millimeter);
        painted = paintReport(pdf, input, text) > 0;
    }
    if (!painted) {
        file.cancelWriting();
        // Not a translated text but a hint at the step that failed; makeReport puts it below the
        // path in its message.
        return QStringLiteral("QPainter");
    }
    if (file.size() == 0) {
        file.cancelWriting();
        return QStringLiteral("0 bytes");
    }
    if (!file.commit()) return file.errorString();
    return {};
}

WrittenReport writeNewReport(const QString& vehicleFolder, const ReportInput& input,
                             const TextSource& text) {
    if (!zk::history::makeReportFolder(vehicleFolder)) {
        // The path is worked out even though nothing can be written, so the caller can name the
        // intended file; the error is the folder that could not be made.
        const QString path = zk::history::reportPath(vehicleFolder, input.made);
        return {path, QDir::toNativeSeparators(QFileInfo(path).path())};
    }
    const QString path = zk::history::claimReportPath(vehicleFolder, input.made);
    if (path.isEmpty()) return {path, QStringLiteral("Report")};
    const QString error = writeReportPdf(path, input, text);
    // Takes the claimed path away again, so a failed report leaves no file behind that looks like
    // a finished one.
    if (!error.isEmpty()) QFile::remove(path);
    return {path, error};
}

}  // namespace zk::ui::history
