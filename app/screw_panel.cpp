/*
 * Shows one row of controls per screw of the simulated engine and passes mouse actions to the
 * driver as turns. The driver holds the true position: buttons and dial both go through turn(),
 * which calls the driver and then refresh() to read the screws back. Each row remembers the notch
 * last shown, because the dial reports only its new value and the panel needs the difference. The
 * callback for the language is asked anew at each update, so no language is stored here.
 */
#include "app/screw_panel.h"

#include <QDial>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "sim/sim_driver.h"

namespace zk::app {
namespace {

constexpr double kQuarterTurn = 0.25;

// Where the dial points for a screw turned that far: the fraction of a turn in notches.
int notchOf(double turns) {
    // floor keeps the fraction from going negative for screws turned back: -0.25 gives 0.75, which
    // is notch 18.
    const double fraction = turns - std::floor(turns);
    // The modulo is for fractions that round up to a full turn: 0.99 gives 24, which becomes notch
    // 0, as the dial ends at 23.
    return static_cast<int>(std::lround(fraction * kDialNotchesPerTurn)) % kDialNotchesPerTurn;
}

// The shorter way round from one notch to another, in notches (a wrap counts as one step).
int notchesBetween(int from, int to) {
    // From 23 to 0 the plain difference is -23, corrected to +1; from 0 to 23 it is 23, corrected
    // to -1. A jump of exactly half a turn keeps its sign.
    int d = to - from;
    if (d > kDialNotchesPerTurn / 2) d -= kDialNotchesPerTurn;
    if (d < -kDialNotchesPerTurn / 2) d += kDialNotchesPerTurn;
    return d;
}

// Zero gets a plus sign as well; for negative values QLocale writes the minus itself.
QString signedTurns(double turns) {
    if (std::fabs(turns) < 0.005) turns = 0.0;  // no "-0.00" after sums of fractions
    return (turns < 0 ? QString() : QStringLiteral("+")) + QLocale().toString(turns, 'f', 2);
}

}  // namespace

ScrewPanel::ScrewPanel(zk::sim::SimDriver& driver, std::function<bool()> english, QWidget* parent)
    : QWidget(parent, Qt::Tool), driver_(driver), english_(std::move(english)) {
    setObjectName(QStringLiteral("SimulatedScrews"));
    // Lets the panel appear without taking activation from the main window.
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* layout = new QVBoxLayout(this);
    hint_ = new QLabel(this);
    hint_->setObjectName(QStringLiteral("screwHint"));
    hint_->setWordWrap(true);
    hint_->setTextFormat(Qt::PlainText);
    layout->addWidget(hint_);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    const std::vector<std::string> names = driver_.screwNames();
    rows_.reserve(names.size());
    for (const std::string& name : names) addRow(name);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const Row& r = rows_[i];
        const int line = static_cast<int>(i);
        grid->addWidget(r.caption, line, 0);
        grid->addWidget(r.back, line, 1);
        grid->addWidget(r.dial, line, 2);
        grid->addWidget(r.forward, line, 3);
        grid->addWidget(r.turns, line, 4);
    }
    showTexts();
    refresh();
}

void ScrewPanel::addRow(const std::string& screw) {
    // The signal handlers keep this index rather than a pointer into the vector, so rows must stay
    // in the order in which they were added.
    const std::size_t index = rows_.size();
    const QString name = QString::fromStdString(screw);
    Row r;
    r.screw = screw;
    r.caption = new QLabel(this);
    r.caption->setTextFormat(Qt::PlainText);
    r.caption->setObjectName("screw:" + name);
    r.back = new QPushButton(QStringLiteral("\u2212\u00bc"), this);
    r.back->setObjectName("back:" + name);
    const int buttonWidth = r.back->fontMetrics().horizontalAdvance(r.back->text()) * 5 / 2;
    r.back->setFixedWidth(buttonWidth);
    r.dial = new QDial(this);
    r.dial->setObjectName("dial:" + name);
    r.dial->setRange(0, kDialNotchesPerTurn - 1);
    r.dial->setWrapping(true);
    r.dial->setNotchesVisible(true);
    // A page step is 6 notches, the same quarter turn as the buttons make.
    r.dial->setPageStep(kDialNotchesPerTurn / 4);
    r.dial->setFixedSize(48, 48);
    r.forward = new QPushButton(QStringLiteral("+\u00bc"), this);
    r.forward->setObjectName("forward:" + name);
    r.forward->setFixedWidth(buttonWidth);
    r.turns = new QLabel(this);
    r.turns->setObjectName("turns:" + name);
    r.turns->setTextFormat(Qt::PlainText);
    r.turns->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Measured with the longer German unit, so that the column has room for it in either language.
    r.turns->setMinimumWidth(r.turns->fontMetrics().horizontalAdvance("+0,00 Umdr."));
    connect(r.back, &QPushButton::clicked, this, [this, index] { turn(index, -kQuarterTurn); });
    connect(r.forward, &QPushButton::clicked, this, [this, index] { turn(index, kQuarterTurn); });
    connect(r.dial, &QDial::valueChanged, this,
            [this, index](int notch) { dialMoved(index, notch); });
    rows_.push_back(r);
}

void ScrewPanel::turn(std::size_t row, double turns) {
    driver_.turnScrew(rows_[row].screw, turns);
    refresh();
}

// The dial gives an absolute notch, the driver wants a relative turn. Going from 23 to 0 sends
// +1/24, not -23/24. Because only the difference is sent, a screw standing between notches keeps
// its offset: 0.26 shows as notch 6, and one step on makes it about 0.30.
void ScrewPanel::dialMoved(std::size_t row, int notch) {
    const int steps = notchesBetween(rows_[row].notch, notch);
    rows_[row].notch = notch;
    if (steps != 0) turn(row, static_cast<double>(steps) / kDialNotchesPerTurn);
}

// Sets labels, dials and remembered notches from the driver. A screw for which the driver has no
// value is shown as not turned.
void ScrewPanel::refresh() {
    const bool english = english_ && english_();
    const QString unit = english ? QStringLiteral(" turns") : QStringLiteral(" Umdr.");
    for (Row& r : rows_) {
        const double turns = driver_.screwTurns(r.screw).value_or(0.0);
        r.turns->setText(signedTurns(turns) + unit);
        r.notch = notchOf(turns);
        // Here the dial follows the driver, so its signal is blocked to keep setValue from coming
        // back through dialMoved as if the user had turned it.
        const QSignalBlocker quiet(r.dial);
        r.dial->setValue(r.notch);
    }
}

// Covers the texts that depend on the language alone; the unit after the turn counts is written by
// refresh, so a change of language needs both.
void ScrewPanel::showTexts() {
    const bool english = english_ && english_();
    setWindowTitle(english ? QStringLiteral("Simulated screws")
                           : QStringLiteral("Simulierte Schrauben"));
    if (rows_.empty()) {
        hint_->setText(english ? QStringLiteral("The simulated engine has no screws.")
                               : QStringLiteral("Der simulierte Motor hat keine Schrauben."));
    } else {
        hint_->setText(english ? QStringLiteral("A positive turn raises the vacuum of the "
                                                "screw's first side.")
                               : QStringLiteral("Eine Drehung im positiven Sinn hebt den "
                                                "Unterdruck der ersten Seite der Schraube."));
    }
    for (Row& r : rows_) {
        const QString name = QString::fromStdString(r.screw);
        r.caption->setText(name);
        r.caption->setToolTip((english ? QStringLiteral("Screw ") : QStringLiteral("Schraube ")) +
                              name);
        const QString back = english ? QStringLiteral("Screw %1 a quarter turn back")
                                     : QStringLiteral("Schraube %1 eine Vierteldrehung zurück");
        const QString forward = english ? QStringLiteral("Screw %1 a quarter turn forward")
                                        : QStringLiteral("Schraube %1 eine Vierteldrehung vor");
        const QString dial =
            english ? QStringLiteral("Turn screw %1") : QStringLiteral("Schraube %1 drehen");
        r.back->setToolTip(back.arg(name));
        r.back->setAccessibleName(back.arg(name));
        r.forward->setToolTip(forward.arg(name));
        r.forward->setAccessibleName(forward.arg(name));
        r.dial->setToolTip(dial.arg(name));
        r.dial->setAccessibleName(dial.arg(name));
    }
}

// The language callback must already give the new answer when this event arrives, since both calls
// ask it.
void ScrewPanel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        showTexts();
        refresh();
    }
    QWidget::changeEvent(event);
}

}  // namespace zk::app
