#pragma once
// The page "Vorher / Nachher" (vorhernachher): the chosen vehicle's latest visit, before and
// after the synchronisation side by side (BeforeAfterView), a line with engine speeds and the
// tolerance, and "Differenzdruck" back to the differential page. It only shows what it is given.
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "history/visit.h"
#include "ui/history/before_after_chart.h"
#include "ui/kit/page_frame.h"

namespace zk::ui::history {

class BeforeAfterView : public QWidget {
    Q_OBJECT
  public:
    explicit BeforeAfterView(QWidget* parent = nullptr);
    void show(const ChartInput& input, const ChartTexts& texts);
    const ChartInput& input() const { return input_; }
    ChartGeometry geometry() const { return layoutChart(rect(), input_); }
    QSize sizeHint() const override { return {560, 320}; }

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    ChartInput input_;
    ChartTexts texts_;
};

class BeforeAfterPage : public PageFrame {
    Q_OBJECT
  public:
    explicit BeforeAfterPage(QWidget* parent = nullptr);

    // The visit as the page shows it; the texts are read from the window's labels.
    void showVisit(const zk::history::Visit& visit);
    BeforeAfterView* view() const { return view_; }
    QLabel* summary() const { return summary_; }
    QPushButton* backButton() const { return back_; }

  protected:
    void changeEvent(QEvent* event) override;  // a change of language shows the visit anew

  private:
    zk::history::Visit visit_;
    BeforeAfterView* view_;
    QLabel* summary_;
    QPushButton* back_;
};

// "Vorher: 1200 U/min, Toleranz ±5 mbar: nicht eingehalten · Nachher: ..." for the page and for
// screen readers; `text` reads the labels of history_texts.h.
QString visitSummary(const zk::history::Visit& visit,
                     const std::function<QString(const char*)>& text);

}  // namespace zk::ui::history
