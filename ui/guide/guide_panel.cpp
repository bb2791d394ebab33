/*
 * Turns the guide's state into German or translated words on a fixed set of labels, a progress bar
 * and a layout chooser. The public setters for status, note and "before" store what they are given
 * and then call word(), which forms the texts again from that stored state. A status and a note
 * displace each other: shown_ holds the status, noteKey_ the note, and messageText() looks at
 * shown_ first. Because nothing is formed from the callers' arguments directly, word() can also
 * run on a show event or a change of language, with no new status at hand.
 */
#include "ui/guide/guide_panel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QStringList>
#include <QVBoxLayout>
#include <cmath>

#include "ui/guide/guide_texts.h"
#include "ui/guide/layout_chooser.h"

namespace zk::ui::guide {

using zk::guide::GuidePhase;
using zk::guide::GuideStatus;
using zk::guide::ScrewStep;

namespace {
// Plain text keeps a screw name such as "<b>" from being read as markup. A pointSize of 0 leaves
// the inherited font size.
QLabel* plainLabel(const char* name, QWidget* parent, int pointSize = 0, bool bold = false) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont font = label->font();
    if (pointSize > 0) font.setPointSize(pointSize);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

// The pointer goes into status.steps, so it lives no longer than that status. Null means no step
// has this number, which word() treats as not adjusting.
const ScrewStep* stepOf(const GuideStatus& status, int screw) {
    for (const ScrewStep& s : status.steps)
        if (s.screw == screw) return &s;
    return nullptr;
}
}  // namespace

QString mbarText(double mbar) {
    // Cuts toward zero instead of rounding: 3.97 becomes 39.7, then 39, and shows as "+3.9", while
    // 3.04 becomes 3.0 and shows as "+3" without a decimal.
    const double tenths = std::trunc(mbar * 10.0) / 10.0;
    QString text = QString::number(tenths, 'f', std::fmod(tenths, 1.0) == 0.0 ? 0 : 1);
    if (tenths > 0) text.prepend('+');
    // A small negative value such as -0.04 is cut to negative zero, which may print as "-0".
    return text == "-0" ? QStringLiteral("0") : text;
}

GuidePanel::GuidePanel(QWidget* parent) : QWidget(parent) {
    // The style sheet below selects by this name, so the two must change together.
    setObjectName("GuidePanel");
    // Without this attribute a QWidget subclass does not paint the background its style sheet
    // sets.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(
        "#GuidePanel { background: #f4f1e4; } #GuidePanel QLabel { color: #101010; }"
        "#GuideCurrentScrew { color: #0b2a6f; }");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(4);
    auto* head = new QHBoxLayout;
    title_ = plainLabel("GuideTitle", this, 0, true);
    help_ = new QPushButton(this);
    help_->setObjectName("GuideHelp");
    head->addWidget(title_, 1);
    head->addWidget(help_);
    layout->addLayout(head);
    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    screw_ = plainLabel("GuideCurrentScrew", this, 18, true);
    difference_ = plainLabel("GuideCurrentDifference", this, 18, true);
    progress_ = new QProgressBar(this);
    progress_->setObjectName("GuideProgress");
    // The bar counts in the units of kSettleTime, the same ones word() uses for its value.
    progress_->setRange(0, int(zk::guide::kSettleTime.count()));
    progress_->setTextVisible(false);
    progress_->setMaximumHeight(10);
    tolerance_ = plainLabel("GuideTolerance", this);
    message_ = plainLabel("GuideMessage", this, 12, true);
    left->addWidget(screw_);
    left->addWidget(difference_);
    left->addWidget(progress_);
    left->addWidget(tolerance_);
    left->addWidget(message_);
    left->addStretch(1);
    list_ = plainLabel("GuideScrewList", this, 10);
    list_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    columns->addLayout(left, 3);
    columns->addWidget(list_, 2);
    layout->addLayout(columns);
    chooser_ = new LayoutChooser(true, this);
    chooser_->hide();
    layout->addWidget(chooser_);
}

void GuidePanel::showEvent(QShowEvent* event) {
    // The labels are built without text, so this fills the title and the help button even when no
    // status or note has come yet. It also picks up the texts of the window the panel now sits in.
    word();
    QWidget::showEvent(event);
}

QString GuidePanel::text(const char* name) const {
    return guideText(this, name);
}

void GuidePanel::showStatus(const GuideStatus& status, const zk::guide::ScrewLayout& layout,
                            int rpm) {
    // The reason for going back is remembered apart from the status, so messageText() can still
    // give it on later statuses that no longer carry the event. backKey_ points at string literals
    // and needs no owner.
    if (status.event == zk::guide::GuideEvent::WentBack ||
        status.event == zk::guide::GuideEvent::MeasuredAgain) {
        backTo_ = status.current;
        backKey_ = status.event == zk::guide::GuideEvent::WentBack ? "msgGuideBack"
                                                                   : "msgGuideMeasurableAgain";
    }
    if (status.event == zk::guide::GuideEvent::MovedOn ||
        status.event == zk::guide::GuideEvent::Finished)
        backTo_ = -1;
    // Copies of status and layout, since word() may run again long after the caller's objects are
    // gone.
    shown_ = Shown{status, layout, rpm};
    noteKey_ = nullptr;
    word();
}

// The key is kept as a bare pointer and read again on each word(), so it must outlive the note; a
// string literal does.
void GuidePanel::showNote(const char* noteKey, const QString& detail) {
    shown_.reset();
    backTo_ = -1;
    beforeKept_ = false;
    noteKey_ = noteKey;
    noteDetail_ = detail;
    word();
}

void GuidePanel::setChooserVisible(bool visible) {
    chooser_->setVisible(visible);
}

void GuidePanel::setBeforeKept(bool kept) {
    beforeKept_ = kept;
    word();
}

// Needs shown_ to be set and `screw` to be a valid index into the layout's screws; neither is
// checked here.
QString GuidePanel::screwName(int screw) const {
    return QString::fromStdString(shown_->layout.screws[std::size_t(screw)].name);
}

// "Fertig", and which screws it could not measure, if any.
QString GuidePanel::doneText() const {
    // The plain "done" text says that all screws are within tolerance, so screws without a
    // measurement are named instead: with A and C unmeasurable the text ends in "A, C".
    QStringList unmeasured;
    for (const ScrewStep& s : shown_->status.steps)
        if (!s.difference.measurable) unmeasured << screwName(s.screw);
    return unmeasured.isEmpty()
               ? text("msgGuideDone")
               : text("msgGuideDoneUnmeasured").arg(unmeasured.join(QStringLiteral(", ")));
}

QString GuidePanel::screwLine(const ScrewStep& step) const {
    const auto& screw = shown_->layout.screws[std::size_t(step.screw)];
    const QString name = QString::fromStdString(screw.name);
    // Without a difference there is nothing to compare, so the line names the channel that is off
    // and carries neither the arrow nor the "set" mark.
    if (!step.difference.measurable)
        return text("msgGuideNotMeasurable").arg(name).arg(step.difference.switchedOff);
    // Short, beside the large current screw: "A  1 gegen 2:  -4 mbar".
    QString line = QStringLiteral("%1  %2 %3 %4:  %5 mbar")
                       .arg(name, cylindersText(screw.side), text("msgGuideAgainst"),
                            cylindersText(screw.against), mbarText(step.difference.mbar));
    if (step.set) line += QStringLiteral(" – ") + text("msgGuideScrewSet");
    return (step.screw == shown_->status.current ? QStringLiteral("▶ ") : QStringLiteral("   ")) +
           line;
}

// An empty result makes word() hide the message label.
QString GuidePanel::messageText() const {
    if (!shown_) {
        if (!noteKey_) return {};
        // Only a note with a place for it takes the detail ("msgGuideChoose" has none).
        const QString note = text(noteKey_);
        // QString::arg() warns at run time when the text has no place to fill.
        return note.contains(QLatin1String("%1")) ? note.arg(noteDetail_) : note;
    }
    const GuideStatus& status = shown_->status;
    QStringList lines;
    switch (status.phase) {
        case GuidePhase::WaitingForChannels:
            // Returns at once, leaving out the lines below about single screws and the kept
            // "before".
            return text("msgGuideWaiting");
        case GuidePhase::NothingMeasurable:
            lines << text("msgGuideNothingMeasurable");
            break;
        case GuidePhase::Done:
            lines << doneText();
            break;
        case GuidePhase::Adjusting:
            // Both tests are needed: -1 means no going back is remembered, and a remembered screw
            // is mentioned only while it is the current one.
            if (backTo_ >= 0 && backTo_ == status.current)
                lines << text(backKey_).arg(screwName(backTo_));
            break;
    }
    for (const ScrewStep& s : status.steps)
        if (!s.difference.measurable)
            lines << text("msgGuideNotMeasurable")
                         .arg(screwName(s.screw))
                         .arg(s.difference.switchedOff);
    if (beforeKept_) lines << text("msgGuideBeforeKept");
    return lines.join('\n');
}

void GuidePanel::word() {
    title_->setText(text("msgGuideTitle"));
    help_->setText(text("msgGuideHelp"));
    message_->setText(messageText());
    message_->setVisible(!message_->text().isEmpty());
    const GuideStatus* status = shown_ ? &shown_->status : nullptr;
    // Points into shown_, which stays unchanged for the rest of this method.
    const ScrewStep* current = status ? stepOf(*status, status->current) : nullptr;
    const bool adjusting = current && status->phase == GuidePhase::Adjusting;
    screw_->setVisible(adjusting);
    difference_->setVisible(adjusting);
    progress_->setVisible(adjusting);
    // The null test comes first, as shown_ may be read only when a status exists. At 0 rpm the
    // line is hidden.
    tolerance_->setVisible(status && status->phase != GuidePhase::WaitingForChannels &&
                           shown_->rpm > 0);
    QStringList lines;
    if (status)
        for (const ScrewStep& s : status->steps) lines << screwLine(s);
    list_->setText(lines.join('\n'));
    list_->setVisible(!lines.isEmpty());
    if (status)
        tolerance_->setText(text("msgGuideTolerance").arg(status->toleranceMbar).arg(shown_->rpm));
    // From here on `current` is known not to be null. Otherwise the large labels and the bar keep
    // their old contents, but are hidden.
    if (!adjusting) return;
    const auto& screw = shown_->layout.screws[std::size_t(current->screw)];
    screw_->setText(text("msgGuideScrew")
                        .arg(QString::fromStdString(screw.name), cylindersText(screw.side),
                             cylindersText(screw.against)));
    // The direction gives the name of a text, not the words, so it goes through the same lookup as
    // the others.
    difference_->setText(text("msgGuideDifference")
                             .arg(mbarText(current->difference.mbar),
                                  text(zk::guide::directionTextKey(current->direction))));
    // Set on the label itself, this colour wins over the one from the panel's style sheet: green
    // to hold, orange-red to turn.
    difference_->setStyleSheet(
        current->direction == zk::guide::Direction::Hold ? "color: #0a7a0a;" : "color: #b03a00;");
    // Capped because QProgressBar ignores a value outside its range; a screw within tolerance for
    // longer than kSettleTime shows a full bar.
    progress_->setValue(int(std::min(current->within, zk::guide::kSettleTime).count()));
}

void GuidePanel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) word();
}

}  // namespace zk::ui::guide
