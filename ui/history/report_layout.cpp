#include "ui/history/report_layout.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImageReader>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>

#include "ui/history/before_after_chart.h"

namespace zk::ui::history {
namespace {

using zk::history::FaultList;
using zk::history::KeptState;

constexpr int kThumbnailPixels = 640;

// One piece of the report that stays on one page.
struct Block {
    double height = 0;
    std::function<void(QPainter&, const QRectF&)> draw;
    bool keepWithNext = false;  // a heading stays on the page of what it heads
};

// Sizes in device pixels for the device's resolution.
class Units {
  public:
    explicit Units(const QPagedPaintDevice& d) : perMm_(d.logicalDpiY() / 25.4) {}
    double mm(double v) const { return v * perMm_; }

  private:
    double perMm_;
};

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

QString instrumentName(const QString& key, const TextSource& text) {
    if (key == "voltmeter") return text("histVoltmeter");
    if (key == "thermometer") return text("histThermometer");
    if (key == "dwell-angle") return text("histDwellAngle");
    if (key == "dwell-percent") return text("histDwellPercent");
    if (key == "brake-fluid") return text("histBrakeFluid");
    return key;
}

class ReportBuilder {
  public:
    ReportBuilder(QPagedPaintDevice& device, const ReportInput& in, const TextSource& text)
        : device_(device), in_(in), text_(text), u_(device) {
        width_ = device.width();
    }

    std::vector<Block> blocks() {
        header();
        vehicle();
        synchronisation();
        faults();
        readings();
        pictures();
        return std::move(blocks_);
    }

  private:
    QFontMetricsF metrics(const QFont& f) const { return QFontMetricsF(f, &device_); }

    // A line of text (wrapped to the page width) as a block of its own.
    void textBlock(const QString& s, const QFont& font, double indent = 0, double spaceAbove = 0) {
        const QRectF box =
            metrics(font).boundingRect(QRectF(0, 0, width_ - indent, 1e6), Qt::TextWordWrap, s);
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

    // Rows of cells; the first row may be a header in bold.
    void table(const std::vector<QStringList>& rows, const std::vector<double>& columns,
               bool header) {
        const QFont plain = fontOf(10), bold = fontOf(10, true);
        const double rowHeight = metrics(plain).height() * 1.35;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const QStringList cells = rows[i];
            const bool isHeader = header && i == 0;
            const int lines = isHeader ? 2 : 1;
            blocks_.push_back(
                {rowHeight * lines, [=, this](QPainter& p, const QRectF& r) {
                     p.setFont(isHeader ? bold : plain);
                     double x = r.left();
                     for (int c = 0; c < cells.size(); ++c) {
                         const double w = columns[std::size_t(c)] * width_;
                         p.drawText(QRectF(x, r.top(), w - 4, r.height()),
                                    Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, cells[c]);
                         x += w;
                     }
                     if (isHeader)
                         p.drawLine(QPointF(r.left(), r.bottom()), QPointF(r.right(), r.bottom()));
                 }});
        }
    }

    void header() {
        const QFont small = fontOf(10), title = fontOf(18, true);
        const QStringList lines = in_.workshop;
        const double lineH = metrics(small).height();
        const double h = std::max(lineH * double(lines.size()), metrics(title).height() + lineH);
        const QString titleText = text_("histReportTitle");
        const QString date =
            text_("histDate") + QStringLiteral(": ") +
            in_.made.toString(QStringLiteral("dd.MM.yyyy")) +
            (in_.visit.day.isValid() && in_.visit.day != in_.made.date()
                 ? QStringLiteral(" (") + in_.visit.day.toString(QStringLiteral("dd.MM.yyyy")) +
                       QStringLiteral(")")
                 : QString());
        blocks_.push_back(
            {h + u_.mm(3), [=](QPainter& p, const QRectF& r) {
                 p.setFont(small);
                 p.drawText(r, Qt::AlignLeft | Qt::AlignTop, lines.join('\n'));
                 p.setFont(title);
                 p.drawText(r, Qt::AlignRight | Qt::AlignTop, titleText);
                 p.setFont(small);
                 p.drawText(r.adjusted(0, 0, 0, -u_.mm(3)), Qt::AlignRight | Qt::AlignBottom, date);
                 p.drawLine(QPointF(r.left(), r.bottom()), QPointF(r.right(), r.bottom()));
             }});
    }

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

    QString stateCell(const std::optional<zk::history::Dated<KeptState>>& s, std::size_t j,
                      bool peak) const {
        if (!s) return QStringLiteral("–");
        const auto& c = s->value.channels[j];
        if (!c.active) return text_("histInactive");
        return peak ? QString::number(c.peak) : signedMbar(c.deviation);
    }

    QString rpmCell(const std::optional<zk::history::Dated<KeptState>>& s) const {
        if (!s) return text_("histNotKeptYet");
        const QString rpm = s->value.rpm < 0 ? QStringLiteral("–") : QString::number(s->value.rpm);
        QString cell = rpm + QLatin1Char(' ') + text_("histRpmUnit") + QStringLiteral(", ") +
                       timeText(s->time);
        if (s->value.automatic) cell += QLatin1Char(' ') + text_("histAutomatic");
        return cell;
    }

    QString toleranceCell(const std::optional<zk::history::Dated<KeptState>>& s) const {
        if (!s) return QStringLiteral("–");
        return text_("histTolerance").arg(s->value.toleranceMbar) + QStringLiteral(": ") +
               text_(s->value.withinTolerance() ? "histToleranceMet" : "histToleranceMissed");
    }

    void synchronisation() {
        const auto& v = in_.visit;
        if (!v.before && !v.after) return;
        heading(text_("histSynchronisation"));
        const KeptState& shown = v.after ? v.after->value : v.before->value;
        textBlock(shown.referenceChannel > 0 ? text_("histReference").arg(shown.referenceChannel)
                                             : text_("histReferenceMiddle"),
                  fontOf(10));
        ChartInput chart;
        if (v.before) chart.before = v.before->value;
        if (v.after) chart.after = v.after->value;
        if (v.previous) chart.previous = v.previous->value;
        const ChartTexts texts{
            text_("histBefore"), text_("histAfter"),
            text_("histPrevious") + QStringLiteral(" ") +
                (v.previous ? v.previous->time.toString("dd.MM.yyyy") : QString()),
            text_("histChannel"), text_("histMbar")};
        blocks_.push_back({u_.mm(70), [=](QPainter& p, const QRectF& r) {
                               paintChart(p, r.adjusted(0, u_.mm(2), 0, -u_.mm(2)), chart, texts,
                                          true);
                           }});
        const QString mbar = QStringLiteral(" (") + text_("histMbar") + QStringLiteral(")");
        std::vector<QStringList> rows{
            {QString(), text_("histBefore") + QLatin1Char(' ') + text_("histPeak") + mbar,
             text_("histBefore") + QLatin1Char(' ') + text_("histDeviation") + mbar,
             text_("histAfter") + QLatin1Char(' ') + text_("histPeak") + mbar,
             text_("histAfter") + QLatin1Char(' ') + text_("histDeviation") + mbar}};
        for (std::size_t j = 0; j < 4; ++j)
            rows.push_back({text_("histChannel").arg(j + 1), stateCell(v.before, j, true),
                            stateCell(v.before, j, false), stateCell(v.after, j, true),
                            stateCell(v.after, j, false)});
        table(rows, {0.16, 0.21, 0.21, 0.21, 0.21}, true);
        table({{text_("histRpm"), text_("histBefore") + QStringLiteral(": ") + rpmCell(v.before)},
               {QString(), text_("histAfter") + QStringLiteral(": ") + rpmCell(v.after)},
               {text_("histToleranceCaption"),
                text_("histBefore") + QStringLiteral(": ") + toleranceCell(v.before)},
               {QString(), text_("histAfter") + QStringLiteral(": ") + toleranceCell(v.after)}},
              {0.16, 0.84}, false);
    }

    void faults() {
        if (in_.visit.faults.empty()) return;
        heading(text_("histFaults"));
        for (const auto& f : in_.visit.faults) {
            textBlock(listTitle(f.value.list, text_) + QStringLiteral(" (") + timeText(f.time) +
                          QStringLiteral(")"),
                      fontOf(10, true), 0, u_.mm(1.5));
            if (f.value.lines.isEmpty()) textBlock(text_("histNoLines"), fontOf(10), u_.mm(5));
            for (const QString& line : f.value.lines) textBlock(line, fontOf(10), u_.mm(5));
        }
    }

    void readings() {
        if (in_.visit.readings.empty()) return;
        heading(text_("histReadings"));
        std::vector<QStringList> rows;
        for (const auto& r : in_.visit.readings) {
            QString value = r.value.value;
            if (!r.value.unit.isEmpty()) value += QLatin1Char(' ') + r.value.unit;
            if (!r.value.verdict.isEmpty()) value += QStringLiteral(" – ") + r.value.verdict;
            rows.push_back({instrumentName(r.value.instrument, text_), value, timeText(r.time)});
        }
        table(rows, {0.3, 0.5, 0.2}, false);
    }

    void pictures() {
        if (in_.pictures.empty()) return;
        heading(text_("histPictures"));
        const std::vector<ReportPicture> pics = in_.pictures;
        const QString unreadable = text_("histPictureUnreadable");
        const double gap = u_.mm(3);
        blocks_.push_back(
            {u_.mm(45), [=](QPainter& p, const QRectF& r) {
                 const double w = (r.width() - 3 * gap) / 4;
                 p.setFont(fontOf(8));
                 for (std::size_t i = 0; i < pics.size() && i < 4; ++i) {
                     const QRectF cell(r.left() + double(i) * (w + gap), r.top() + u_.mm(2), w,
                                       r.height() - u_.mm(2));
                     const QImage& img = pics[i].thumbnail;
                     if (img.isNull()) {
                         p.drawRect(cell);
                         p.drawText(cell.adjusted(4, 4, -4, -4),
                                    Qt::AlignCenter | Qt::TextWrapAnywhere,
                                    unreadable.arg(QFileInfo(pics[i].path).fileName()));
                         continue;
                     }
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
    std::vector<std::vector<std::size_t>> pages(1);
    double used = 0;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const double next =
            blocks[i].keepWithNext && i + 1 < blocks.size() ? blocks[i + 1].height : 0;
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
        reader.setAutoTransform(true);
        const QSize size = reader.size();
        if (size.isValid() && std::max(size.width(), size.height()) > kThumbnailPixels)
            reader.setScaledSize(
                size.scaled(kThumbnailPixels, kThumbnailPixels, Qt::KeepAspectRatio));
        pictures.push_back({path, reader.read()});
    }
    return pictures;
}

int paintReport(QPagedPaintDevice& device, const ReportInput& input, const TextSource& text) {
    const Units u(device);
    // The blocks' drawing reads the builder's units and texts: it lives until the last page.
    ReportBuilder builder(device, input, text);
    const std::vector<Block> blocks = builder.blocks();
    const double footer = u.mm(8);
    const double bodyHeight = device.height() - footer;
    const auto pages = paginate(blocks, bodyHeight);
    QPainter p(&device);
    if (!p.isActive()) return 0;
    p.setPen(Qt::black);
    const QFont footerFont = fontOf(8);
    for (std::size_t n = 0; n < pages.size(); ++n) {
        if (n > 0) device.newPage();
        double y = 0;
        for (std::size_t i : pages[n]) {
            const QRectF r(0, y, device.width(), blocks[i].height);
            p.save();
            blocks[i].draw(p, r);
            p.restore();
            y += blocks[i].height;
        }
        p.setFont(footerFont);
        const QRectF foot(0, device.height() - footer, device.width(), footer);
        p.drawText(foot, Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("ZELKOR-II"));
        p.drawText(foot, Qt::AlignHCenter | Qt::AlignBottom,
                   text("histPage").arg(n + 1).arg(pages.size()));
    }
    return int(pages.size());
}

QString writeReportPdf(const QString& path, const ReportInput& input, const TextSource& text) {
    QString error;
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) return file.errorString();
        QPdfWriter pdf(&file);
        pdf.setCreator(QStringLiteral("ZELKOR-II"));
        pdf.setTitle(text("histReportTitle"));
        pdf.setResolution(300);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(18, 15, 15, 12), QPageLayout::Millimeter);
        if (paintReport(pdf, input, text) == 0) error = QStringLiteral("QPainter");
        if (!file.flush() || file.error() != QFileDevice::NoError) error = file.errorString();
    }
    const QFileInfo written(path);
    if (error.isEmpty() && (!written.exists() || written.size() == 0))
        error = QStringLiteral("0 bytes");
    if (!error.isEmpty()) QFile::remove(path);
    return error;
}

}  // namespace zk::ui::history
