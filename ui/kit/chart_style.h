#pragma once
// The look shared by the vacuum charts: black back wall, grey axes and grid, light labels,
// corner texts; and the chart print preview.
#include <qcustomplot.h>
#include <QColor>
#include <QString>
#include <array>

namespace zk::ui {

inline const std::array<QColor, 4> kBarColors{QColor(0xFF, 0x00, 0x00), QColor(0x00, 0xFF, 0x00),
                                              QColor(0x00, 0xFF, 0xFF), QColor(0xFF, 0x80, 0x00)};
inline const QColor kBackWall(0, 0, 0);
inline const QColor kAxisText(0xD4, 0xD0, 0xC8);

// A chart with the dark look, no legend, no interaction. The caller places it.
QCustomPlot* makeDarkChart(const QString& objectName, QWidget* parent);
void setBackWall(QCustomPlot* chart, const QColor& color);
// A small text in a corner of the axis rect (alignment: Qt::AlignTop/Bottom | Left/Right).
QCPItemText* addCornerText(QCustomPlot* chart, const QString& text, Qt::Alignment corner);

// Replots only when the chart can be seen; a hidden chart is brought up to date when shown.
void replotIfVisible(QCustomPlot* chart);

// The print preview "ZELKOR-II Printpreview": white back wall and the title line while it is
// open, black again afterwards. keepEmptyTitle: the title row stays with no text (curves)
// rather than being removed (log).
void printChart(QCustomPlot* chart, const QString& title, bool keepEmptyTitle, QWidget* parent);

}  // namespace zk::ui

namespace zk::ui {

// A bar chart over the four channels: X 0.4..4.6 with the labels "1".."4" and xText below,
// Y fixed yMin..yMax with vacuum labels every yStep and "mBar" at the top left.
QCustomPlot* makeChannelBarChart(const QString& objectName, const QString& xText, double yMin,
                                 double yMax, double yStep, QWidget* parent);

}  // namespace zk::ui
