/*
 * Shows one visit as a chart with a line of text below it. showVisit() keeps the visit, reads the
 * texts in the language in force and hands both to the view, which stores its own copies,
 * publishes them in words and asks for a repaint. Painting then works from those copies alone. A
 * change of language runs the kept visit through the same path again.
 */
#include "ui/history/before_after_page.h"

#include <QEvent>

#include <QPainter>
#include <QVBoxLayout>

#include "ui/history/history_texts.h"
#include "ui/widgets/widget_support.h"

namespace zk::ui::history {

BeforeAfterView::BeforeAfterView(QWidget* parent) : QWidget(parent) {
    setObjectName("BeforeAfterChart");
    setMinimumSize(320, 200);
}

// Hides QWidget::show() by its name, so making the view visible through its own type takes the
// qualified call or setVisible(true).
void BeforeAfterView::show(const ChartInput& input, const ChartTexts& texts) {
    // Stored first, because geometry() in the loop reads input_.
    input_ = input;
    texts_ = texts;
    QStringList parts;
    for (std::size_t j = 0; j < 4; ++j) {
        const ChannelBars bars = geometry().channels[j];
        if (!bars.shown) continue;
        // Builds for instance "Kanal 1: Vorher +8 Nachher -2", leaving out a state that is missing
        // or inactive.
        QString channel = texts.channel.arg(j + 1) + QStringLiteral(": ");
        if (input.before && input.before->channels[j].active)
            channel +=
                texts.before + QLatin1Char(' ') + signedMbar(input.before->channels[j].deviation);
        if (input.after && input.after->channels[j].active)
            channel += QLatin1Char(' ') + texts.after + QLatin1Char(' ') +
                       signedMbar(input.after->channels[j].deviation);
        if (input.previous && input.previous->channels[j].active)
            channel += QLatin1Char(' ') + texts.previous + QLatin1Char(' ') +
                       signedMbar(input.previous->channels[j].deviation);
        parts << channel;
    }
    publishAccessible(this, texts.before + QLatin1Char('/') + texts.after, parts.join("; "));
    update();
}

void BeforeAfterView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintChart(p, rect(), input_, texts_, false);
}

BeforeAfterPage::BeforeAfterPage(QWidget* parent) : PageFrame(zk::Page::vorhernachher, parent) {
    setStyleSheet("#vorhernachher_body { background: black; }");
    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(8, 8, 8, 8);
    view_ = new BeforeAfterView(body());
    // The stretch gives spare height to the chart; the row below takes only what it needs.
    layout->addWidget(view_, 1);
    auto* row = new QHBoxLayout;
    summary_ = new QLabel(body());
    summary_->setObjectName("BeforeAfterSummary");
    summary_->setTextFormat(Qt::PlainText);
    summary_->setWordWrap(true);
    summary_->setStyleSheet("QLabel { color: #D4D0C8; font-size: 13px; }");
    back_ = new QPushButton(QStringLiteral("Differenzdruck"), body());
    back_->setObjectName("BeforeAfterBack");
    row->addWidget(summary_, 1);
    row->addWidget(back_);
    layout->addLayout(row);
}

void BeforeAfterPage::changeEvent(QEvent* event) {
    PageFrame::changeEvent(event);
    // Passes a copy, as showVisit() assigns its argument to visit_ and would otherwise be handed a
    // reference to that very member.
    if (event->type() == QEvent::LanguageChange) showVisit(zk::history::Visit(visit_));
}

void BeforeAfterPage::showVisit(const zk::history::Visit& visit) {
    visit_ = visit;
    auto text = [this](const char* name) { return historyText(this, name); };
    ChartInput input;
    // A state that was not kept leaves its optional empty, and the chart then draws neither its
    // bars nor its legend entry.
    if (visit.before) input.before = visit.before->value;
    if (visit.after) input.after = visit.after->value;
    if (visit.previous) input.previous = visit.previous->value;
    ChartTexts texts{text("histBefore"), text("histAfter"), text("histPrevious"),
                     text("histChannel"), text("histMbar")};
    view_->show(input, texts);
    summary_->setText(visitSummary(visit, text));
}

QString visitSummary(const zk::history::Visit& visit,
                     const std::function<QString(const char*)>& text) {
    // Words one state; the parameter is generic and need only be testable and hold a value.
    auto part = [&](const char* name, const auto& state) {
        QString s = text(name) + QStringLiteral(": ");
        if (!state) return s + text("histNotKeptYet");
        const auto& k = state->value;
        // A negative speed means none is known and shows as a dash, while 0 is printed as a
        // number.
        s += (k.rpm < 0 ? QStringLiteral("–") : QString::number(k.rpm)) + QLatin1Char(' ') +
             text("histRpmUnit") + QStringLiteral(", ") +
             text("histTolerance").arg(k.toleranceMbar) + QStringLiteral(": ") +
             text(k.withinTolerance() ? "histToleranceMet" : "histToleranceMissed");
        return s;
    };
    // Checked before the days are worded, so a visit without a valid day yields this one sentence
    // and nothing about its states.
    if (!visit.day.isValid()) return text("histNoVisit");
    return zk::history::visitDaysText(visit) + QStringLiteral("   ") +
           part("histBefore", visit.before) + QStringLiteral("   ") +
           part("histAfter", visit.after);
}

}  // namespace zk::ui::history
