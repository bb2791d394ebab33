/*
 * Maps the names the fault-memory controller uses for fields, charts and controls onto real
 * widgets and carries out its show, plot, visible and enable calls on them. Pages are looked up
 * anew through pageAs() on each call, and a missing page or sheet gives nullptr, on which the call
 * does nothing. FaultMemoryPart owns both the view and the controller and hands one to the other.
 * Printing takes a path of its own: from the sheet's signal to the current page, to a chart name,
 * to a search in the window.
 */
#include "ui/diagnosis/fault_memory_view.h"

#include <qcustomplot.h>

#include <QLabel>
#include <QPlainTextEdit>

#include "ui/diagnosis/abs_trace_page.h"
#include "ui/diagnosis/motronic_trace_page.h"
#include "ui/diagnosis/prompt_page.h"
#include "ui/diagnosis/result_page.h"
#include "ui/kit/diagnosis_sheet.h"
#include "ui/kit/page_frame.h"
#include "ui/translation/formed_text.h"
#include "ui/translation/text_properties.h"
#include "ui/widgets/widget_support.h"

namespace zk::ui {

using zk::modes::FaultControl;
using zk::modes::FaultField;
using zk::modes::TraceChart;

FaultMemoryPages::FaultMemoryPages(WindowServices& services, DiagnosisPageSet pages)
    : services_(services), pages_(std::move(pages)) {}

// Gives nullptr in three cases: no lookup function was handed in (calling an empty std::function
// would throw), the page is not built, or it is of another class. Callers must therefore check the
// result before use.
template <class T>
T* FaultMemoryPages::pageAs(zk::Page page) const {
    return pages_.page ? qobject_cast<T*>(pages_.page(page)) : nullptr;
}

void FaultMemoryPages::showPage(zk::Page page, zk::Sheet sheet) {
    services_.showPage(page, sheet);
}

zk::Page FaultMemoryPages::currentPage() const {
    return services_.currentPage();
}

// The fields of the four prompt pages and the two result pages share a lambda each; Memo7 and
// Memo9 sit on the trace pages, which have accessors of their own.
QPlainTextEdit* FaultMemoryPages::field(FaultField f) const {
    const auto prompt = [this](zk::Page p) -> QPlainTextEdit* {
        PromptPage* page = pageAs<PromptPage>(p);
        return page ? page->prompt() : nullptr;
    };
    const auto result = [this](zk::Page p) -> QPlainTextEdit* {
        ResultPage* page = pageAs<ResultPage>(p);
        return page ? page->resultList() : nullptr;
    };
    switch (f) {
        case FaultField::Memo1:
            return prompt(zk::Page::motroniclesen);
        case FaultField::Memo2:
            return prompt(zk::Page::Motronic_reset_1);
        case FaultField::Memo8:
            return prompt(zk::Page::abslesen);
        case FaultField::Memo11:
            return prompt(zk::Page::absclear);
        case FaultField::Memo7:
            return pageAs<MotronicTracePage>(zk::Page::motroniclesen2)
                       ? pageAs<MotronicTracePage>(zk::Page::motroniclesen2)->faultList()
                       : nullptr;
        case FaultField::Memo5:
            return result(zk::Page::Motronic_reset_2);
        case FaultField::Memo9:
            return pageAs<AbsTracePage>(zk::Page::abslesen2)
                       ? pageAs<AbsTracePage>(zk::Page::abslesen2)->faultList()
                       : nullptr;
        case FaultField::Memo12:
            return result(zk::Page::absclear1);
    }
    return nullptr;
}

QCustomPlot* FaultMemoryPages::chart(TraceChart c) const {
    // Any value other than Chart6 is answered with the chart of the ABS page.
    if (c == TraceChart::Chart6)
        return pageAs<MotronicTracePage>(zk::Page::motroniclesen2)
                   ? pageAs<MotronicTracePage>(zk::Page::motroniclesen2)->chart()
                   : nullptr;
    return pageAs<AbsTracePage>(zk::Page::abslesen2)
               ? pageAs<AbsTracePage>(zk::Page::abslesen2)->chart()
               : nullptr;
}

QWidget* FaultMemoryPages::control(FaultControl c) const {
    const auto button = [this](zk::Page p) -> QWidget* {
        PromptPage* page = pageAs<PromptPage>(p);
        return page ? page->continueButton() : nullptr;
    };
    // The sheet may be absent, so each of its controls is guarded; the last three cases are
    // continue buttons on prompt pages instead.
    DiagnosisSheet* sheet = pages_.sheet;
    switch (c) {
        case FaultControl::JvXPButton29:
            return sheet ? sheet->mainMenu() : nullptr;
        case FaultControl::JvXPButton30:
            return sheet ? sheet->help() : nullptr;
        case FaultControl::JvXPButton24:
            return sheet ? sheet->print() : nullptr;
        case FaultControl::JvXPButton3:
            return sheet ? sheet->absTechnique() : nullptr;
        case FaultControl::Panel9:
            return sheet ? sheet->curvePanel() : nullptr;
        case FaultControl::JvXPButton2:
            return button(zk::Page::motroniclesen);
        case FaultControl::JvXPButton11:
            return button(zk::Page::Motronic_reset_1);
        case FaultControl::JvXPButton18:
            return button(zk::Page::absclear);
    }
    return nullptr;
}

void FaultMemoryPages::showPrompt(FaultField f, zk::modes::PromptText text) {
    QPlainTextEdit* memo = field(f);
    if (!memo) return;
    // The numeric value of the prompt text is the offset from Label76: value 2 asks for Label78.
    // The order of the enumerators must therefore follow the numbers of the labels.
    const QLabel* label =
        pages_.promptLabel ? pages_.promptLabel(76 + static_cast<int>(text)) : nullptr;
    // The label is read inside the lambda, so each run shows the text the label holds at that
    // moment. Without a label the memo is emptied, so no earlier prompt stays on show.
    formAnew(memo, [memo, label] { memo->setPlainText(label ? label->text() : QString()); });
}

void FaultMemoryPages::showLines(FaultField f, const std::vector<std::string_view>& lines) {
    QPlainTextEdit* memo = field(f);
    if (!memo) return;
    // An empty vector joins to an empty string, so showing no lines clears the field.
    QStringList shown;
    shown.reserve(static_cast<qsizetype>(lines.size()));
    for (std::string_view line : lines) shown << fromCp1252(line);
    stopForming(memo);
    // The tester's text as it stands, never markup.
    memo->setPlainText(shown.join('\n'));
}

void FaultMemoryPages::plotTrace(TraceChart c, const zk::modes::SignalTrace& trace) {
    QCustomPlot* plot = chart(c);
    // The curve is created with the chart, not here; without a graph 0 there is nothing to fill.
    if (!plot || plot->graphCount() == 0) return;
    constexpr int n = zk::modes::SignalTrace::kLength;
    QVector<double> x(n), y(n);
    for (int j = 0; j < n; ++j) {
        x[j] = j;
        y[j] = trace[j];
    }
    // The last argument tells QCustomPlot that the keys are already sorted. That holds because x
    // is the sample index; other keys would have to ascend too.
    plot->graph(0)->setData(x, y, true);
    // Queued, the drawing waits for the event loop, and several traces set before then cost one
    // repaint.
    plot->replot(QCustomPlot::rpQueuedReplot);
    // Named as the page names it, in the language in force: the chart's title, the caption.
    const QLabel* caption = pageAs<AbsTracePage>(zk::Page::abslesen2)
                                ? pageAs<AbsTracePage>(zk::Page::abslesen2)->chartCaption()
                                : nullptr;
    const QString name = c == TraceChart::Chart6 ? textProperty(plot, QStringLiteral("Title"))
                         : caption               ? caption->text()
                                                 : QString();
    publishAccessible(plot, name, QString::fromStdString(zk::modes::describeTrace(trace)));
}

void FaultMemoryPages::setVisible(FaultControl c, bool visible) {
    if (QWidget* w = control(c)) w->setVisible(visible);
}

void FaultMemoryPages::setEnabled(FaultControl c, bool enabled) {
    if (QWidget* w = control(c)) w->setEnabled(enabled);
}

const char* diagnosisPrintChart(zk::Page page) {
    switch (page) {
        // The prompt page motroniclesen has no chart itself; it names the Chart6 of the page that
        // follows it.
        case zk::Page::motroniclesen:
        case zk::Page::motroniclesen2:
            return "Chart6";
        case zk::Page::drosselklappenpoti2:
            return "Chart7";
        case zk::Page::Oszi:
            return "Chart5";
        default:
            return nullptr;
    }
}

// The members are built in the order the header declares them, so view_ exists before controller_
// receives it and is destroyed after it. Swapping the two declarations would hand over an unbuilt
// view.
FaultMemoryPart::FaultMemoryPart(WindowServices& services, DiagnosisPageSet pages,
                                 zk::modes::SignalTrace& trace, QWidget* window)
    : services_(services), window_(window), view_(services, pages), controller_(view_, trace) {
    if (DiagnosisSheet* sheet = pages.sheet)
        connect(sheet, &DiagnosisSheet::printRequested, this, &FaultMemoryPart::printActivePage);
}

void FaultMemoryPart::printActivePage() {
    const char* name = diagnosisPrintChart(services_.currentPage());
    if (!name) return;
    // The search by object name goes through all descendants of the window, shown or hidden, so
    // the chart need not be on the visible page. If its page was never built, nothing happens.
    if (auto* chart = window_->findChild<QCustomPlot*>(name))
        printTraceChart(chart, services_.vehicleTitle(), window_, ask_);
}

}  // namespace zk::ui
