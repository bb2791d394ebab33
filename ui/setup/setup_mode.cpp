/*
 * Connects the setup page with the tester in both directions. Outgoing, a slider movement starts a
 * one-shot timer whose timeout sends the slider's position, and the transmit button sends the four
 * texts. Incoming, the controller calls the SetupView setters, which put the reported values on
 * the page; setLine() also copies its text to the start page.
 */
#include "ui/setup/setup_mode.h"

#include <QApplication>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QToolTip>

#include "protocol/commands.h"
#include "ui/kit/plain_text.h"
#include "ui/setup/info_page.h"
#include "ui/setup/setup_page.h"
#include "ui/widgets/lamp.h"

namespace zk::ui {

// The two paced settings differ in the command builder they are given, so one pace() serves both
// sliders.
SetupMode::SetupMode(WindowServices& services, SetupPage& page, InfoPage& info)
    : services_(services),
      page_(page),
      info_(info),
      controller_(*this),
      brightness_(zk::cmd::setBrightness),
      contrast_(zk::cmd::setContrast) {
    brightnessTimer_.setObjectName("Timer6");
    contrastTimer_.setObjectName("Timer5");
    pace(page_.brightness(), brightnessTimer_, brightness_);
    pace(page_.contrast(), contrastTimer_, contrast_);
    connect(page_.transmit(), &QPushButton::clicked, this, [this] { transmit(); });
}

void SetupMode::pace(QSlider* slider, QTimer& timer, zk::modes::PacedSetting& setting) {
    timer.setSingleShot(true);
    timer.setInterval(zk::modes::kPacingMs);
    connect(slider, &QSlider::valueChanged, this, [this, slider, &timer, &setting] {
        // The timer carries no value: the timeout reads the slider afresh. If it moves from 100
        // over 104 to 110 before the timer expires, tick() gets 110.
        if (setting.changed()) timer.start();
        // A position set from code opens no tip, as the handle is not held then.
        if (slider->isSliderDown()) showPercent(slider);
    });
    connect(slider, &QSlider::sliderPressed, this, [this, slider] { showPercent(slider); });
    connect(&timer, &QTimer::timeout, this,
            [this, slider, &setting] { services_.sendCommand(setting.tick(slider->value())); });
}

// The tool tip above the slider's handle while it is dragged.
void SetupMode::showPercent(QSlider* slider) {
    const QString percent = QString::fromStdString(zk::modes::percentText(slider->value()));
    slider->setToolTip(percent);
    // QSlider's own initStyleOption() is protected, so the fields needed to locate the handle are
    // filled in by hand.
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    const QRect handle = slider->style()->subControlRect(QStyle::CC_Slider, &option,
                                                         QStyle::SC_SliderHandle, slider);
    // The style gives the handle in slider coordinates, but a tool tip needs screen coordinates. A
    // handle top of 5 gives -23, which is 23 pixels above the slider's upper edge.
    const QPoint above = slider->mapToGlobal(QPoint(handle.center().x(), handle.top() - 28));
    QToolTip::showText(above, percent, slider);
}

void SetupMode::transmit() {
    std::array<std::string, 4> lines;
    // Empty lines keep their place in the array, so the index still tells which line a text
    // belongs to.
    for (int n = 1; n <= 4; ++n) lines[size_t(n - 1)] = toCp1252(page_.line(n)->text());
    const auto commands = zk::modes::personalisationCommands(lines);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (std::size_t i = 0; i < commands.size(); ++i) {
        // The pause lies between commands, not before the first: three commands would have two
        // pauses.
        if (i > 0) services_.pauseCommands(200);
        services_.sendCommand(commands[i]);
    }
    QApplication::restoreOverrideCursor();
}

void SetupMode::setPersonalised(bool on) {
    {
        // Blocking toggled also stops the page's own handler, which would show or hide the
        // editors, so the four lines are switched below.
        const QSignalBlocker quiet(page_.personalise());  // the tester's report, sent nothing
        page_.personalise()->setChecked(on);
    }
    for (int n = 1; n <= 4; ++n) page_.line(n)->setVisible(on);
}

void SetupMode::setLine(int line, std::string_view text) {
    QLineEdit* field = page_.line(line);
    if (!field) return;
    field->setText(fromCp1252(text));
    // Read back from the field, which cuts text at its maximum length, so both pages show the same
    // characters. An invalid number has already returned above.
    setPlainText(info_.personalisationLine(line), field->text());
}

void SetupMode::setBrightness(int position) {
    // The slider clamps to its range of 30 to 250, so a report of 20 is shown as 30.
    page_.brightness()->setValue(position);
}

void SetupMode::setContrast(int position) {
    page_.contrast()->setValue(position);
}

void SetupMode::setLineStyle(bool lines) {
    // The lamps form a pair with one lit at a time; false stands for dots.
    page_.styleLamp(6)->setOn(lines);
    page_.styleLamp(7)->setOn(!lines);
}

void SetupMode::setInverse(bool inverse) {
    page_.styleLamp(9)->setOn(inverse);
    page_.styleLamp(8)->setOn(!inverse);
}

}  // namespace zk::ui
