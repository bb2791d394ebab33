#pragma once
// Small builders shared by the pages and side sheets: buttons, read-only memos, hidden text
// labels and the black trace charts, each with the objectName the rest of the program looks for.
#include <QColor>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

class QCustomPlot;

namespace zk::ui {

QPushButton* makeButton(const QString& name, const QString& caption, QWidget* parent);
QLabel* makeLabel(const QString& name, const QString& text, QWidget* parent);
// A label that is never shown; it only carries a text the language files set.
QLabel* makeHiddenLabel(const QString& name, const QString& text, QWidget* parent);
// Read-only text field without a text cursor; `centred` centres every line.
QPlainTextEdit* makeMemo(const QString& name, const QString& text, bool centred, QWidget* parent);
// A read-only memo whose text can be selected and copied with the mouse and the keyboard (the
// fault codes a mechanic pastes into an order), still without a text cursor.
void makeSelectable(QPlainTextEdit* memo);

// A chart with a black plotting area, no legend and one line graph named `seriesName` holding
// `points` points at x = 0, 1, ... all with y = 0.
QCustomPlot* makeTraceChart(const QString& name, const QString& seriesName, int points,
                            QColor lineColour, QWidget* parent);
// Fills the chart's first graph with `points` points (x = i, y = 0) and redraws it.
void resetTrace(QCustomPlot* chart, int points);

// The fault-memory trace chart: lime line of 800 points, x fixed 0..800 labelled every 24,
// y fixed 0..35 (a sample is 5 for low, 30 for high).
QCustomPlot* makeSignalTraceChart(const QString& name, const QString& seriesName, QWidget* parent);

// Bold label used as a heading inside a page.
QLabel* makeHeading(const QString& name, const QString& text, QWidget* parent);

}  // namespace zk::ui
