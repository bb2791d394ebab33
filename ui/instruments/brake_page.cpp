/*
 * Builds the brake-fluid page from top to bottom: heading, verdict bar, gauge from 0 to 100 with a
 * green and a red band, and a read-through note. The page measures and judges nothing itself; it
 * hands out the verdict bar, the gauge and the three prepared wordings, so its user sets the value
 * and copies the fitting wording into the bar. Until then the bar shows "Hinweis".
 */
#include "ui/instruments/brake_page.h"

#include <QVBoxLayout>

#include "ui/kit/page_kit.h"
#include "ui/widgets/linear_gauge.h"

namespace zk::ui {

namespace {
// Each entry becomes one line of the note, joined with line breaks in this order.
const char* const kNote[] = {
    "Es wird jede Gewährleistung und Verantwortlichkeit im Zusammenhang mit diesem Test "
    "ausgeschlossen.",
    "Von einem gut funktionierenden Bremssystem hängen Leben ab!",
    "Arbeiten am Bremssystem nur von dafür geschulten Personen ausführen lassen!",
    "",
    "Die Messung beruht auf einer unabhängigen Untersuchung zur Leitfähigkeit von "
    "Bremsflüssigkeit in Abhängigkeit vom Wassergehalt.",
    "",
    "Es ist nicht möglich damit den genauen Wasseranteil zu bestimmen, sondern gibt einen Hinweis "
    "darauf, dass ",
    "die Bremsflüssigkeit Wasseranteile enthält!",
};
}  // namespace

BrakePage::BrakePage(QWidget* parent) : PageFrame(zk::Page::Bremstest, parent) {
    auto* v = new QVBoxLayout(body());
    v->setContentsMargins(10, 8, 10, 10);
    v->setSpacing(6);
    auto* heading = makeHeading("brakeHeading", "Bremsflüssigkeits Test", body());
    heading->setAlignment(Qt::AlignCenter);
    v->addWidget(heading);
    verdict_ = makeHeading("Label50", "Hinweis", body());
    verdict_->setAlignment(Qt::AlignCenter);
    // A label leaves its background unpainted by default, so a palette colour set on the bar would
    // not show without this.
    verdict_->setAutoFillBackground(true);
    verdict_->setMinimumHeight(36);
    v->addWidget(verdict_);

    auto* chart = new QWidget(body());
    chart->setObjectName("Chart20");
    auto* cv = new QVBoxLayout(chart);
    cv->setContentsMargins(0, 0, 0, 0);
    gauge_ = new LinearGauge("Series13", chart);
    gauge_->setRange(0, 100);
    gauge_->addBand(0, 60, QColor(0, 200, 0));
    gauge_->addBand(61, 100, QColor(255, 0, 0));
    gauge_->setHandColor(QColor(255, 0, 0));
    cv->addWidget(gauge_);
    // Stretch 2 here against 3 for the note shares out the spare height; the headings take none.
    v->addWidget(chart, 2);

    v->addWidget(makeHeading("noteHeading", "Wichtiger Hinweis:", body()));
    QStringList lines;
    for (const char* line : kNote) lines << QString::fromUtf8(line);
    auto* note = makeMemo("brakeNote", lines.join('\n'), false, body());
    note->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    v->addWidget(note, 3);

    // The verdict texts; a language file may replace them.
    const char* names[] = {"Label73", "Label74", "Label75"};
    // Same order as `names`, since one index pairs them: entry 0 becomes the text of Label73,
    // entry 2 that of Label75.
    const char* wordings[] = {
        "Bremsflüssigkeit in Ordnung: kein nennenswerter Wasseranteil erkennbar",
        "Bremsflüssigkeit enthält Wasser: bald wechseln und erneut prüfen",
        "Hoher Wasseranteil: Bremsflüssigkeit sofort wechseln!",
    };
    for (int i = 0; i < 3; ++i)
        texts_[i] = makeHiddenLabel(names[i], QString::fromUtf8(wordings[i]), body());
}

// Maps the label's number to its index: 74 gives texts_[1]. A number outside 73 to 75 gives
// nullptr, so callers must check before using the result.
QLabel* BrakePage::verdictText(int number) const {
    return number >= 73 && number <= 75 ? texts_[number - 73] : nullptr;
}

}  // namespace zk::ui
