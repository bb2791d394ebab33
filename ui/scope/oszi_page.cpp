/*
 * Builds the oscilloscope page: a chart in the body, controls laid over the chart itself, and a
 * box of tuning controls that stays hidden. The controls send their commands straight through
 * services, which has to outlive the page because the handlers keep a reference to it. Sliders
 * send on release only, so a position set by the program sends nothing. The chart is made first,
 * since the overlay uses it as parent.
 */
#include "ui/scope/oszi_page.h"

#include <qcustomplot.h>

#include <QGridLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include "modes/scope.h"
#include "protocol/commands.h"
#include "ui/kit/page_kit.h"

namespace zk::ui {

namespace {
// Volts on the vertical axis: up to three decimals in the user's notation, then " V".
class VoltTicker : public QCPAxisTicker {
  protected:
    // Three decimals are formed and the spare zeros cut off again: 2.5 becomes "2.500" and then
    // "2.5 V"; 12 becomes "12.000", then "12." and last "12 V".
    QString getTickLabel(double tick, const QLocale& locale, QChar, int) override {
        QString text = locale.toString(tick, 'f', 3);
        const QString point = locale.decimalPoint();
        // Zeros may go only after a decimal point; without this test a plain "10" would turn into
        // "1".
        if (text.contains(point)) {
            while (text.endsWith('0')) text.chop(1);
            if (text.endsWith(point)) text.chop(point.size());
        }
        return text + QStringLiteral(" V");
    }
};

// The range comes before the position, because QSlider clamps a value to the range in force, which
// is 0 to 99 on a new slider.
QSlider* makeSlider(const char* name, Qt::Orientation o, int min, int max, int pos, QWidget* p) {
    auto* s = new QSlider(o, p);
    s->setObjectName(name);
    s->setRange(min, max);
    s->setValue(pos);
    return s;
}
}  // namespace

OsziPage::OsziPage(WindowServices& services, QWidget* parent) : PageFrame(zk::Page::Oszi, parent) {
    auto* v = new QVBoxLayout(body());
    v->setContentsMargins(4, 4, 4, 4);
    chart_ = makeTraceChart("Chart5", "FastLineSeries2", 0, QColor(128, 0, 0), body());
    chart_->xAxis->setRange(0, 240);
    chart_->yAxis->setRange(0, 24);
    chart_->yAxis->setTicker(QSharedPointer<VoltTicker>::create());
    for (QCPAxis* axis : {chart_->xAxis, chart_->yAxis}) {
        axis->grid()->setPen(QPen(QColor(0, 128, 0), 0, Qt::DotLine));
        axis->setTickPen(QPen(QColor(0, 160, 0)));
        axis->setSubTickPen(QPen(QColor(0, 160, 0)));
    }
    // Leave room at the left for the level slider and at the bottom for the captions.
    chart_->axisRect()->setAutoMargins(QCP::msNone);
    // Left, top, right, bottom. With automatic margins still on, the chart would replace these
    // values by its own.
    chart_->axisRect()->setMargins(QMargins(96, 22, 12, 44));
    v->addWidget(chart_);
    buildChartOverlay(services);
    buildHiddenTuning(services);
}

void OsziPage::buildChartOverlay(WindowServices& services) {
    auto* grid = new QGridLayout(chart_);
    grid->setContentsMargins(4, 2, 8, 2);
    grid->addWidget(makeLabel("Label97", "Volt", chart_), 0, 0, Qt::AlignLeft | Qt::AlignTop);
    level_ = makeSlider("JvTrackBar1", Qt::Vertical, 1, 1000, 1, chart_);
    level_->setInvertedAppearance(true);  // position 1 at the top, as the tester counts
    grid->addWidget(level_, 1, 0, Qt::AlignLeft);
    levelCaption_ = makeLabel("Label30", "Trigger\nLevel", chart_);
    grid->addWidget(levelCaption_, 2, 0, Qt::AlignLeft | Qt::AlignBottom);
    msCaption_ = makeLabel("Label6", "ms", chart_);
    grid->addWidget(msCaption_, 2, 2, Qt::AlignRight | Qt::AlignBottom);
    // The middle row and column take the spare space, which stretches the level slider and keeps
    // the captions at the edges.
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(1, 1);
    // Hidden and not part of the grid, yet still in use: ScopeMode sets its maximum and position.
    tuning3_ = makeSlider("JvTrackBar5", Qt::Vertical, 5, 100, 90, chart_);
    tuning3_->setInvertedAppearance(true);
    tuning3_->hide();
    // Both sliders go out mirrored: the tester counts from the top.
    connect(level_, &QSlider::sliderReleased, this, [this, &services] {
        // The maximum is read at release time, because ScopeMode::setLevelMaximum() can change it.
        services.sendCommand(zk::modes::triggerLevelCommand(level_->maximum(), level_->value()));
    });
    connect(tuning3_, &QSlider::sliderReleased, this, [this, &services] {
        services.sendCommand(zk::modes::timing3Command(tuning3_->maximum(), tuning3_->value()));
    });
}

void OsziPage::buildHiddenTuning(WindowServices& services) {
    auto* box = new QWidget(body());
    box->setObjectName("scopeTuning");
    box->hide();
    auto* g = new QGridLayout(box);
    auto* tim1 = makeSlider("JvTrackBar4", Qt::Horizontal, 10, 250, 10, box);
    auto* label10 = makeHiddenLabel("Label10", "10", box);
    g->addWidget(tim1, 0, 0, 1, 4);
    connect(tim1, &QSlider::sliderReleased, this, [tim1, label10, &services] {
        label10->setText(QString::number(tim1->value()));
        services.sendCommand(zk::cmd::timing1(tim1->value()));
    });
    int column = 0;
    // Radio buttons with one parent exclude one another: choosing 64 after 8 toggles both, but
    // only 64 arrives with on true and sends.
    for (int prescale : {8, 64, 256, 1024}) {
        auto* r = new QRadioButton(QString::number(prescale), box);
        r->setObjectName(QString("Prescale%1").arg(prescale));
        g->addWidget(r, 1, column++);
        const std::string command = zk::cmd::timingDivider(prescale);
        // The state, not the release: a screen reader's toggle releases nothing.
        connect(r, &QRadioButton::toggled, this, [command, &services](bool on) {
            if (on) services.sendCommand(command);
        });
    }
    column = 0;
    // Six buttons, off before on for each k. For k = 2 and on true the caption is "C2 1", the name
    // "FilterC21" and the column 3.
    for (int k = 1; k <= 3; ++k)
        for (bool on : {false, true}) {
            const QString caption = QString("C%1 %2").arg(k).arg(on ? 1 : 0);
            auto* b = makeButton("Filter" + QString(caption).remove(' '), caption, box);
            g->addWidget(b, 2, column++);
            const std::string command = zk::cmd::filter(k, on);
            connect(b, &QPushButton::clicked, this,
                    [command, &services] { services.sendCommand(command); });
        }
    g->addWidget(makeLabel("stbCaption", "STB", box), 3, 0);
    // Shows dashes until ScopeMode::setStb() writes a value.
    stb_ = makeLabel("Label96", "---", box);
    g->addWidget(stb_, 3, 1);
    auto* plus = makeButton("StbPlus", "+", box);
    auto* minus = makeButton("StbMinus", "-", box);
    g->addWidget(plus, 3, 2);
    g->addWidget(minus, 3, 3);
    connect(plus, &QPushButton::clicked, this,
            [&services] { services.sendCommand(std::string(zk::cmd::stbStep(true))); });
    connect(minus, &QPushButton::clicked, this,
            [&services] { services.sendCommand(std::string(zk::cmd::stbStep(false))); });
}

}  // namespace zk::ui
