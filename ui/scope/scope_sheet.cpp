/*
 * Builds the oscilloscope's side sheet from top to bottom: the add helpers append their rows to
 * one column, so the order of calls in the constructor is the order on screen. The timebase
 * buttons and the slope choice send their commands straight through the window services. The
 * readouts start as "---" and are filled from outside through the getters, and the print click is
 * passed on as a signal.
 */
#include "ui/scope/scope_sheet.h"

#include <QFormLayout>
#include <QHBoxLayout>

#include "modes/scope.h"
#include "protocol/commands.h"
#include "ui/kit/colour_box.h"
#include "ui/kit/page_kit.h"
#include "ui/kit/sheet_kit.h"

namespace zk::ui {

ScopeSheet::ScopeSheet(WindowServices& services, QWidget* parent)
    : SideSheet(zk::Sheet::TabSheet7, parent) {
    auto* column = sheetColumn(this);
    column->addWidget(mainMenuButton("ScopeMainMenu", services, this));
    auto* print = makeButton("ScopePrint", "Ausdruck", this);
    column->addWidget(print);
    // Signal to signal: the click's checked flag is dropped, and the sheet needs to know nothing
    // of the chart it prints.
    connect(print, &QPushButton::clicked, this, &ScopeSheet::printRequested);
    holdLamp_ =
        addHoldRow(column, "JvLED4", "ScopeHoldButton", services.state().scopeHold, this).lamp;
    column->addSpacing(4);
    addReadouts(column);
    addTimebase(column, services);
    addTrigger(column, services);
    addCurveStyle(column);
    column->addStretch(1);
}

void ScopeSheet::addReadouts(QVBoxLayout* column) {
    auto* form = new QFormLayout;
    form->setVerticalSpacing(2);
    range_ = makeLabel("Label9", "---", this);
    peak_ = makeLabel("Label94", "---", this);
    form->addRow(makeLabel("rangeCaption", "Range", this), range_);
    form->addRow(makeLabel("peakCaption", "Peak", this), peak_);
    column->addLayout(form);
}

void ScopeSheet::addTimebase(QVBoxLayout* column, WindowServices& services) {
    auto* caption = new QHBoxLayout;
    caption->addWidget(makeHeading("timebaseCaption", "X-Ablenkung", this));
    timebase_ = makeLabel("Label59", "---", this);
    caption->addWidget(timebase_, 1, Qt::AlignRight);
    column->addLayout(caption);
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    // One button for each table entry, in table order, so a further timebase needs no change here.
    for (const zk::modes::Timebase& t : zk::modes::kTimebases) {
        auto* b = makeButton(QString("Timebase%1").arg(t.code),
                             QString::fromLatin1(t.button.data(), t.button.size()), this);
        b->setMinimumWidth(24);
        row->addWidget(b);
        // The handler below keeps its own copy of the command, since this string ends with the
        // loop pass. services is held by reference and has to outlive the sheet.
        const std::string command = zk::cmd::timebase(t.code);
        connect(b, &QPushButton::clicked, this,
                [command, &services] { services.sendCommand(command); });
    }
    column->addLayout(row);
}

void ScopeSheet::addTrigger(QVBoxLayout* column, WindowServices& services) {
    column->addWidget(makeHeading("triggerCaption", "Trigger", this));
    auto_ = new QCheckBox("Trigger AUTO", this);
    auto_->setObjectName("CheckBox9");
    column->addWidget(auto_);
    plus_ = new QRadioButton("Slope +", this);
    plus_->setObjectName("RadioButton1");
    // Checked before the handlers are connected, so the default sends nothing.
    plus_->setChecked(true);
    minus_ = new QRadioButton("Slope -", this);
    minus_->setObjectName("RadioButton2");
    auto* row = new QHBoxLayout;
    row->addWidget(plus_);
    row->addWidget(minus_);
    column->addLayout(row);
    // The state, not the release: a screen reader's toggle releases nothing. Only the one
    // chosen tells.
    for (QRadioButton* r : {plus_, minus_})
        connect(r, &QRadioButton::toggled, this, [this, r, &services](bool on) {
            // Going from + to - raises toggled(false) on plus_ and toggled(true) on minus_; the
            // second alone sends, with r == plus_ false. setChecked() from code raises toggled
            // too, so it also sends unless the signals are blocked.
            if (on) services.sendCommand(std::string(zk::cmd::triggerSlope(r == plus_)));
        });
}

void ScopeSheet::addCurveStyle(QVBoxLayout* column) {
    auto* form = new QFormLayout;
    form->setVerticalSpacing(2);
    colour_ = new ColourBox("ColSel2", QColor(128, 0, 0), this);
    width_ = new QSpinBox(this);
    width_->setObjectName("SpinEdit4");
    // The spin box clamps to this range: setValue(5) gives 3.
    width_->setRange(1, 3);
    width_->setValue(1);
    addCaptionedRow(form, makeLabel("ColSel2_caption", "Farbe", this), colour_);
    addCaptionedRow(form, makeLabel("SpinEdit4_caption", "Breite", this), width_);
    column->addLayout(form);
}

}  // namespace zk::ui
