/*
 * Builds a small modal form on the stack, shows it and copies its three entries back into the
 * caller's notes only when it is accepted. The captions come from the text source by label name,
 * so no wording is fixed here, while the object names are. The widgets live only as long as the
 * call, so what was typed has to be read before it returns.
 */
#include "ui/history/report_notes_dialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zk::ui::history {
namespace {

constexpr int kLineCharacters = 200;

// Ties a caption to its field: the buddy lets a mnemonic in the caption move the focus there, and
// screen readers get the same words. Plain text keeps a "<" in a caption literal.
QLabel* fieldLabel(const QString& caption, QWidget* field, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    label->setTextFormat(Qt::PlainText);
    label->setBuddy(field);
    field->setAccessibleName(caption);
    return label;
}

}  // namespace

bool askReportNotes(QWidget* parent, zk::history::ReportNotes& notes, const TextSource& text) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("ReportNotesDialog"));
    dialog.setWindowTitle(text("histNotesTitle"));
    auto* odometer = new QLineEdit(notes.odometer, &dialog);
    odometer->setObjectName(QStringLiteral("ReportOdometer"));
    // A kept reading longer than the limit is cut to 200 characters as soon as this is set, and OK
    // then stores the cut text. The work field has no limit.
    odometer->setMaxLength(kLineCharacters);
    auto* work = new QPlainTextEdit(&dialog);
    work->setObjectName(QStringLiteral("ReportWork"));
    work->setPlainText(notes.work);
    // Otherwise Tab would insert a tab character and the keyboard could not move on to the remark.
    work->setTabChangesFocus(true);
    auto* remark = new QLineEdit(notes.remark, &dialog);
    remark->setObjectName(QStringLiteral("ReportRemark"));
    remark->setMaxLength(kLineCharacters);
    auto* form = new QFormLayout;
    form->addRow(fieldLabel(text("histOdometer"), odometer, &dialog), odometer);
    form->addRow(fieldLabel(text("histWorkDone"), work, &dialog), work);
    form->addRow(fieldLabel(text("histRemark"), remark, &dialog), remark);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->setObjectName(QStringLiteral("ReportNotesButtons"));
    const std::pair<QDialogButtonBox::StandardButton, const char*> captions[] = {
        {QDialogButtonBox::Ok, "histNotesOk"}, {QDialogButtonBox::Cancel, "histNotesCancel"}};
    for (const auto& [which, name] : captions) {
        QPushButton* b = buttons->button(which);
        b->setText(text(name));
        b->setAccessibleName(b->text());
    }
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ReportNotesOk"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("ReportNotesCancel"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    auto* hint = new QLabel(text("histNotesHint"), &dialog);
    hint->setTextFormat(Qt::PlainText);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // Escape and closing the window also end as rejected, so `notes` stays untouched there too.
    if (dialog.exec() != QDialog::Accepted) return false;
    // Filled by position: odometer, work, remark. Entries of blanks only become empty.
    notes = {odometer->text().trimmed(), work->toPlainText().trimmed(), remark->text().trimmed()};
    return true;
}

}  // namespace zk::ui::history
