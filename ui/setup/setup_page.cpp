/*
 * Builds the setup page as three group boxes stacked in one layout. The personalisation check box
 * and the style buttons send their commands from here, while the sliders and the transmit button
 * are only created and are connected by the owner through the getters. Widgets that belong
 * together sit in arrays, and line() and styleLamp() turn the numbers used outside into indexes.
 */
#include "ui/setup/setup_page.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "protocol/commands.h"
#include "ui/kit/illustration.h"
#include "ui/kit/page_kit.h"
#include "ui/widgets/lamp.h"

namespace zk::ui {

SetupPage::SetupPage(WindowServices& services, QWidget* parent)
    : PageFrame(zk::Page::setup, parent) {
    auto* v = new QVBoxLayout(body());
    v->setContentsMargins(8, 6, 8, 8);
    v->setSpacing(6);
    // The stretch factors share the height in the ratio 3:2:3 as far as the boxes' minimum sizes
    // allow.
    v->addWidget(buildPersonalisation(services), 3);
    v->addWidget(buildDisplay(), 2);
    v->addWidget(buildStyle(services), 3);
}

QWidget* SetupPage::buildPersonalisation(WindowServices& services) {
    auto* box = new QGroupBox("Personalisierung", body());
    box->setObjectName("personalisationPanel");
    auto* g = new QGridLayout(box);
    g->setVerticalSpacing(3);
    personalise_ = new QCheckBox("Voltiga II. personalisieren", box);
    personalise_->setObjectName("CheckBox10");
    g->addWidget(personalise_, 0, 0);
    hint_ = makeLabel("Label12", "Eingabe von bis zu vier Zeilen mit je 20 Zeichen", box);
    g->addWidget(hint_, 1, 0);
    QFont mono("Courier New");
    mono.setStyleHint(QFont::Monospace);
    mono.setPixelSize(14);
    const char* names[] = {"Edit2", "Edit3", "Edit4", "Edit5"};
    for (int i = 0; i < 4; ++i) {
        lines_[i] = new QLineEdit(box);
        lines_[i]->setObjectName(names[i]);
        // Holds for typing and for setText() alike: a longer text is cut to 20 characters.
        lines_[i]->setMaxLength(20);
        lines_[i]->setFont(mono);
        // Room for 20 characters and two spare for the frame and cursor: at 8 pixels a character
        // the field is 176 wide, of which the text needs 160.
        lines_[i]->setFixedWidth(QFontMetrics(mono).horizontalAdvance(QString(22, 'W')));
        g->addWidget(lines_[i], 2 + i, 0, Qt::AlignLeft);
    }
    transmit_ = makeButton("JvXPButton14", "Daten übertragen", box);
    // Spans the four rows of the editors, so the button is centred beside them.
    g->addWidget(transmit_, 2, 1, 4, 1, Qt::AlignCenter);
    g->setColumnStretch(1, 1);
    // textEdited comes from the user's typing and not from setText(), so a line filled in by the
    // tester's report does not enable the button.
    for (QLineEdit* e : lines_)
        connect(e, &QLineEdit::textEdited, transmit_, [this] { transmit_->setEnabled(true); });
    // The state, not the release: a screen reader's toggle releases nothing.
    connect(personalise_, &QCheckBox::toggled, this, [this, &services](bool on) {
        // Any toggled signal sends, also one caused by setChecked(), so code that shows the
        // tester's report has to block the check box's signals.
        services.sendCommand(std::string(on ? zk::cmd::kPersonaliseOn : zk::cmd::kPersonaliseOff));
        showLineEditors(on);
    });
    return box;
}

// Hidden editors keep their text, so switching off and on again loses nothing typed.
void SetupPage::showLineEditors(bool shown) {
    for (QLineEdit* e : lines_) e->setVisible(shown);
    transmit_->setVisible(shown);
    hint_->setVisible(shown);
}

QWidget* SetupPage::buildDisplay() {
    auto* box = new QGroupBox("Display", body());
    box->setObjectName("displayPanel");
    auto* g = new QGridLayout(box);
    // Captures by reference, which is fine as the lambda is used only within this method.
    auto addSlider = [&](const char* name, const char* caption, int row) {
        g->addWidget(makeLabel(QString(name) + "_caption", caption, box), row, 0);
        auto* s = new QSlider(Qt::Horizontal, box);
        s->setObjectName(name);
        s->setRange(30, 250);
        // The lower end of the range stands until a position is set from outside. Nothing is
        // connected to the slider yet, so this sends nothing.
        s->setValue(30);
        g->addWidget(s, row, 1);
        return s;
    };
    brightness_ = addSlider("JvTrackBar2", "Helligkeit", 0);
    contrast_ = addSlider("JvTrackBar3", "Kontrast", 1);
    return box;
}

QWidget* SetupPage::buildStyle(WindowServices& services) {
    auto* box = new QGroupBox("Darstellung", body());
    box->setObjectName("stylePanel");
    auto* g = new QGridLayout(box);
    g->setVerticalSpacing(3);
    struct Style {
        const char* lamp;
        const char* button;
        const char* caption;
        Illustration::Kind picture;
        std::string_view command;
    };
    // The order is that of the columns on screen, not of the lamp numbers.
    const Style styles[] = {
        {"JvLED7", "StylePunkte", "Punkte", Illustration::Kind::StyleDots, zk::cmd::setDots(true)},
        {"JvLED6", "StyleLinie", "Linie", Illustration::Kind::StyleLine, zk::cmd::setDots(false)},
        {"JvLED8", "StyleNormal", "normal", Illustration::Kind::StyleNormal,
         zk::cmd::setInverse(false)},
        {"JvLED9", "StyleInvers", "invers", Illustration::Kind::StyleInverse,
         zk::cmd::setInverse(true)},
    };
    for (int col = 0; col < 4; ++col) {
        const Style& s = styles[col];
        auto* lamp = new Lamp(s.lamp, QString(), QColor(255, 0, 0), QColor(128, 0, 0),
                              Lamp::Shape::Round, box);
        // The slot comes from the digit in the name: "JvLED7" without its first five characters is
        // 7, less 6 gives slot 1. Rows of the table can thus change places without affecting
        // styleLamp(), but a lamp name has to end in 6 to 9 to stay within the array.
        lamps_[QString(s.lamp).mid(5).toInt() - 6] = lamp;
        g->addWidget(lamp, 0, col, Qt::AlignCenter);
        g->addWidget(new Illustration(s.picture, QString(s.button) + "_picture", box), 1, col);
        auto* button = makeButton(s.button, s.caption, box);
        g->addWidget(button, 2, col);
        // An owned copy for the handler, which lives on after the table of string views is gone.
        const std::string command(s.command);
        connect(button, &QPushButton::clicked, this,
                [command, &services] { services.sendCommand(command); });
    }
    // Spare height goes to the row of pictures; lamps and buttons keep theirs.
    g->setRowStretch(1, 1);
    return box;
}

// Takes the number in the lamp's name, so 6 gives lamps_[0] and 9 gives lamps_[3]; other numbers
// give nullptr.
Lamp* SetupPage::styleLamp(int number) const {
    return number >= 6 && number <= 9 ? lamps_[number - 6] : nullptr;
}

}  // namespace zk::ui
