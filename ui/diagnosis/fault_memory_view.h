#pragma once
// The window side of the fault-memory sequences: FaultMemoryPages shows what the controller
// decides on the eight fault-memory pages, the info page's hidden prompt texts and TabSheet6;
// FaultMemoryPart owns the controller and binds the side sheet's "Ausdruck".
#include <QObject>
#include <functional>
#include <memory>

#include "modes/fault_memory.h"
#include "ui/kit/chart_print.h"
#include "ui/kit/window_services.h"

class QCustomPlot;
class QLabel;
class QPlainTextEdit;

namespace zk::ui {

class DiagnosisSheet;
class PageFrame;

// What the fault-memory sequences fill, handed in by the window that built it.
struct DiagnosisPageSet {
    std::function<PageFrame*(zk::Page)> page;  // a built page by name, or nullptr
    DiagnosisSheet* sheet = nullptr;           // TabSheet6
    // The start page's hidden prompt texts Label76..Label79, which the language files translate.
    std::function<const QLabel*(int)> promptLabel;
};

class FaultMemoryPages : public zk::modes::FaultMemoryView {
  public:
    FaultMemoryPages(WindowServices& services, DiagnosisPageSet pages);

    void showPage(zk::Page page, zk::Sheet sheet) override;
    zk::Page currentPage() const override;
    void showPrompt(zk::modes::FaultField field, zk::modes::PromptText text) override;
    void showLines(zk::modes::FaultField field,
                   const std::vector<std::string_view>& lines) override;
    void plotTrace(zk::modes::TraceChart chart, const zk::modes::SignalTrace& trace) override;
    void setVisible(zk::modes::FaultControl control, bool visible) override;
    void setEnabled(zk::modes::FaultControl control, bool enabled) override;

    QPlainTextEdit* field(zk::modes::FaultField field) const;
    QCustomPlot* chart(zk::modes::TraceChart chart) const;
    QWidget* control(zk::modes::FaultControl control) const;

  private:
    template <class T>
    T* pageAs(zk::Page page) const;

    WindowServices& services_;
    DiagnosisPageSet pages_;
};

// The chart "Ausdruck" of TabSheet6 previews on `page`: Chart6 on the Motronic read pages,
// Chart7 on drosselklappenpoti2, Chart5 on Oszi; none elsewhere.
const char* diagnosisPrintChart(zk::Page page);

class FaultMemoryPart : public QObject {
    Q_OBJECT
  public:
    // `window` is where the charts are looked up and the preview's parent.
    FaultMemoryPart(WindowServices& services, DiagnosisPageSet pages, zk::modes::SignalTrace& trace,
                    QWidget* window);
    zk::modes::FaultMemory& controller() { return controller_; }
    FaultMemoryPages& view() { return view_; }

    // "Ausdruck" of TabSheet6: the preview of the active page's chart with the vehicle title.
    void printActivePage();
    void setPdfPathQuestion(PdfPathQuestion ask) { ask_ = std::move(ask); }

  private:
    WindowServices& services_;
    QWidget* window_;
    FaultMemoryPages view_;
    zk::modes::FaultMemory controller_;
    PdfPathQuestion ask_ = askPdfPath;
};

}  // namespace zk::ui
