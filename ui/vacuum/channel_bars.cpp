/*
 * Puts four bars with one data entry each on a chart and changes their heights in place. The
 * constructor creates the entries, and the setters overwrite only values, so the keys stay as they
 * were. Nothing here replots; the caller does that after its changes.
 */
#include "ui/vacuum/channel_bars.h"

#include "ui/kit/chart_style.h"

namespace zk::ui::vacuum {

ChannelBars::ChannelBars(QCustomPlot* chart, const QString& name, double widthFraction,
                         bool withErrors) {
    for (int k = 0; k < 4; ++k) {
        // Constructing a plottable with the chart's axes hands it to the chart, which deletes it;
        // the pointers kept here are valid only as long as the chart.
        auto* bars = new QCPBars(chart->xAxis, chart->yAxis);
        bars->setName(name);
        bars->setWidth(widthFraction);
        bars->setPen(QPen(kBarColors[size_t(k)].darker(140)));
        bars->setBrush(kBarColors[size_t(k)]);
        bars->addData(k + 1, k + 1);  // the start-up values 1 to 4
        bars_[size_t(k)] = bars;
        if (!withErrors) continue;
        auto* errors = new QCPErrorBars(chart->xAxis, chart->yAxis);
        errors->setDataPlottable(bars);
        errors->setPen(QPen(QColor(0xFF, 0xFF, 0x00), 4));
        errors->setWhiskerWidth(12);
        errors->setSymbolGap(0);
        // An error entry has no key of its own: it belongs to the bar entry at the same index,
        // here the only one.
        errors->addData(0, 0);
        errors_[size_t(k)] = errors;
    }
}

void ChannelBars::setValue(int channel, double value) {
    if (channel < 0 || channel > 3) return;
    auto data = bars_[size_t(channel)]->data();
    if (data->isEmpty()) return;
    data->begin()->value = value;
}

double ChannelBars::value(int channel) const {
    if (channel < 0 || channel > 3) return 0;
    auto data = bars_[size_t(channel)]->data();
    return data->isEmpty() ? 0 : data->constBegin()->value;
}

// The sign picks the side: -12 is stored as minus 12 and plus 0, and error() gives back 0 - 12 =
// -12.
void ChannelBars::setError(int channel, double error) {
    if (channel < 0 || channel > 3 || !errors_[size_t(channel)]) return;
    auto data = errors_[size_t(channel)]->data();
    if (data->isEmpty()) return;
    (*data)[0] = QCPErrorBarsData(error < 0 ? -error : 0, error > 0 ? error : 0);
}

double ChannelBars::error(int channel) const {
    if (channel < 0 || channel > 3 || !errors_[size_t(channel)]) return 0;
    auto data = errors_[size_t(channel)]->data();
    if (data->isEmpty()) return 0;
    return data->at(0).errorPlus - data->at(0).errorMinus;
}

void ChannelBars::setAll(double value) {
    for (int k = 0; k < 4; ++k) {
        setValue(k, value);
        setError(k, 0);
    }
}

}  // namespace zk::ui::vacuum
