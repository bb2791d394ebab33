/*
 * Connects the history buttons, incoming snapshots and fault messages to a HistoryKeeper, which
 * keeps states and readings for the current vehicle folder. Its AppendResult goes to the status
 * line on the differential sheet, into a message box, or both. The before/after page, the guide's
 * check for an existing "before" and the report read the journal back through readJournal and take
 * the latest visit from it, by the rule visitRuleOf picks for the folder. The status line and the
 * buttons exist only once addControls has run; until then status_ is null.
 */
#include "ui/history/history_parts.h"

#include <QBoxLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>

#include "history/report_files.h"
#include "history/visit.h"
#include "modes/fault_memory.h"
#include "ui/history/before_after_page.h"
#include "ui/history/history_texts.h"
#include "ui/history/report_notes_dialog.h"
#include "ui/kit/message_texts.h"
#include "ui/kit/page_frame.h"
#include "ui/kit/page_kit.h"
#include "ui/kit/sheet_parts.h"
#include "ui/kit/window_services.h"
#include "ui/translation/formed_text.h"
#include "vehicles/vehicle_record.h"
#include "vehicles/vehicle_store.h"

namespace zk::ui::history {
namespace {

using zk::history::AppendError;
using zk::history::AppendResult;
using zk::modes::Instrument;

QString journalPathText(const QString& folder) {
    return QDir::toNativeSeparators(folder);
}

// "other" holds the states of every vehicle kept without choosing one.
bool isOtherFolder(const QString& folder) {
    // Compares the last path component, so the folder must come without a trailing slash: for
    // "x/other/" fileName() is empty and the test fails.
    return QFileInfo(folder).fileName() == QLatin1String(zk::vehicles::kOtherFolder);
}

// In "other" the entries of several vehicles follow one another, so a kept "before" opens a visit
// there; a vehicle's own folder starts one after the previous result. Page, guide and report all
// use this rule and so agree on the latest visit.
zk::history::VisitStart visitRuleOf(const QString& folder) {
    return isOtherFolder(folder) ? zk::history::VisitStart::AtBefore
                                 : zk::history::VisitStart::AfterPreviousResult;
}

bool askYesNo(QWidget* parent, const QString& question) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("ZELKOR-II"), question,
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Yes);
    // Closing the box without a choice counts as No, the button Qt takes for Escape here.
    return box.exec() == QMessageBox::Yes;
}

}  // namespace

// hooks_ is declared before keeper_, so keeper_ is built from the filled member and not from the
// moved-from parameter. The clock is passed as a call to now(), which looks at hooks_.clock each
// time; a clock set later through setClock therefore reaches the keeper too.
HistoryParts::HistoryParts(WindowServices& services, HistoryHooks hooks,
                           zk::vacuum::VacuumPipeline& pipeline,
                           zk::modes::InstrumentReadings& readings, BeforeAfterPage* page,
                           QObject* parent)
    : QObject(parent),
      services_(services),
      hooks_(std::move(hooks)),
      pipeline_(pipeline),
      readings_(readings),
      page_(page),
      keeper_(hooks_.vehicleFolder, [this] { return now(); }),
      preview_([this](const PagePainter& paint) { runPrintPreview(hooks_.window, paint); }) {
    keeper_.setLiveSource(hooks_.live);
    pipeline_.addSnapshotListener([this](const zk::vacuum::VacuumSnapshot& s) {
        if (const auto result = keeper_.watch(s)) showKept("histAfter", *result);
    });
    // The page reads the journal only while it is shown, and then only what was added.
    keeper_.setKeptListener([this](const zk::history::Entry&) {
        if (services_.currentPage() == zk::Page::vorhernachher) refreshPage();
    });
    if (page_)
        connect(page_->backButton(), &QPushButton::clicked, this,
                [this] { services_.showPage(zk::Page::differenzdruck, zk::Sheet::TabSheet4); });
}

QDateTime HistoryParts::now() const {
    return hooks_.clock ? hooks_.clock() : QDateTime::currentDateTime();
}

const zk::history::JournalContents& HistoryParts::readJournal(const QString& folder) {
    journal_.setFolder(folder);
    ++journalReads_;
    return journal_.read();
}

QString HistoryParts::text(const char* name) const {
    return historyText(hooks_.window, name);
}

void HistoryParts::tell(const QString& message) const {
    tellPlain(hooks_.window, QMessageBox::Warning, message);
}

void HistoryParts::tellLater(const QString& message) {
    // A zero timer fires from the event loop, after the current call stack has unwound. With this
    // as its context object the message is dropped if HistoryParts is destroyed first.
    QTimer::singleShot(0, this, [this, message] { tell(message); });
}

// Expects a failed result: a successful one would fall through to histNotKept. For FolderMissing,
// detail is the folder; otherwise it is shown as the cause.
QString HistoryParts::failureText(const AppendResult& r) const {
    if (r.error == AppendError::NotLive) return text("histNoLiveData");
    if (r.error == AppendError::FolderMissing)
        return text("histFolderMissing").arg(journalPathText(r.detail));
    return text("histNotKept").arg(r.detail);
}

void HistoryParts::addControls(const HistorySlots& rows) {
    if (QBoxLayout* row = rows.differential) {
        QWidget* sheet = row->parentWidget();
        auto* before = sheetButton("TabSheet4KeepBefore", "Vorher merken", sheet);
        auto* after = sheetButton("TabSheet4KeepAfter", "Nachher merken", sheet);
        auto* view = sheetButton("TabSheet4BeforeAfter", "Vorher/Nachher", sheet);
        // The sheet owns the label; status_ is a QPointer and turns null when the sheet is
        // deleted, so it is tested before each use.
        status_ = new QLabel(sheet);
        status_->setObjectName("TabSheet4KeptStatus");
        status_->setTextFormat(Qt::PlainText);
        status_->setWordWrap(true);
        for (QWidget* w : std::initializer_list<QWidget*>{before, after, view, status_})
            row->addWidget(w);
        connect(before, &QPushButton::clicked, this, &HistoryParts::keepBefore);
        connect(after, &QPushButton::clicked, this, &HistoryParts::keepAfter);
        connect(view, &QPushButton::clicked, this, &HistoryParts::showBeforeAfter);
    }
    voltmeterKeep_ = addKeepButton(rows.voltmeter, "TabSheet6Keep", {Instrument::Voltmeter});
    addKeepButton(rows.dwell, "TabSheet8Keep", {Instrument::DwellAngle, Instrument::DwellPercent});
    addKeepButton(rows.thermometer, "TabSheet9Keep", {Instrument::Thermometer});
    addKeepButton(rows.brake, "TabSheet10Keep", {Instrument::BrakeFluid});
    if (QBoxLayout* row = rows.vehiclePage) {
        auto* report =
            makeButton("FahrzeugeReport", QStringLiteral("Bericht"), row->parentWidget());
        row->addWidget(report);
        connect(report, &QPushButton::clicked, this, [this] { makeReport(); });
    }
    // Sets the voltmeter button's visibility for the page that is already open, which would
    // otherwise wait for the next page change. It must come after voltmeterKeep_ is assigned.
    pageEntered(services_.currentPage());
}

QPushButton* HistoryParts::addKeepButton(QBoxLayout* slot, const char* name,
                                         std::vector<Instrument> instruments) {
    if (!slot) return nullptr;
    auto* button = makeButton(name, QStringLiteral("Merken"), slot->parentWidget());
    slot->addWidget(button);
    connect(button, &QPushButton::clicked, this, [this, instruments] {
        for (Instrument i : instruments) keepReading({i});
    });
    return button;
}

void HistoryParts::pageEntered(zk::Page page) {
    // The voltmeter shares its sheet with the fault memories and the throttle check.
    if (voltmeterKeep_) voltmeterKeep_->setVisible(page == zk::Page::Voltage);
    if (page == zk::Page::vorhernachher) refreshPage();
}

void HistoryParts::showKept(const char* what, const AppendResult& result) {
    if (!status_) return;
    if (result) {
        showKeptAt(what, now().toString("hh:mm:ss"));
    } else {
        formAnew(status_, [this, result] { status_->setText(failureText(result)); });
        // showKept can run inside the snapshot listener, so the box waits for the event loop while
        // the line changes at once.
        tellLater(failureText(result));
    }
}

void HistoryParts::keepState(bool before) {
    // Values from before the tester was unplugged, or from a recording, are not today's state.
    if (!keeper_.live()) {
        if (status_) formAnew(status_, [this] { status_->setText(text("histNoLiveData")); });
        return;
    }
    const zk::vacuum::VacuumSnapshot s = pipeline_.snapshot();
    if (s.activeCount() == 0) {
        tell(text("histNothingToKeep"));
        return;
    }
    const AppendResult r = before ? keeper_.keepBefore(s) : keeper_.keepAfter(s);
    if (!r) {
        if (status_) formAnew(status_, [this, r] { status_->setText(failureText(r)); });
        // Live values can stop between the check above and the append; NotLive then shows on the
        // line alone, as in that check.
        if (r.error != AppendError::NotLive) tell(failureText(r));
        return;
    }
    showKeptAt(before ? "histBefore" : "histAfter", now().toString("hh:mm:ss"));
}

// "Vorher gemerkt um 10:42:07", formed again in the new language after a change of language.
void HistoryParts::showKeptAt(const char* what, const QString& at) {
    // The pointer what is captured as it is and read again whenever the text is formed anew, so it
    // must be a string literal. The time in at is fixed now and survives a change of language. The
    // two-argument arg fills %1 and %2 in one pass, so a percent sign in the first text is not
    // taken for a placeholder.
    if (!status_) return;
    formAnew(status_,
             [this, what, at] { status_->setText(text("histKeptAt").arg(text(what), at)); });
}

void HistoryParts::keepGuidedAfter(const zk::vacuum::VacuumSnapshot& s,
                                   const zk::guide::ScrewLayout& layout) {
    if (!keeper_.live()) return;  // a recording reaching "done" is not today's state
    showKept("histAfter", keeper_.keepGuidedAfter(s, layout));
}

bool HistoryParts::keepGuidedBefore(const zk::vacuum::VacuumSnapshot& s,
                                    const zk::guide::ScrewLayout& layout) {
    if (!keeper_.live()) return false;
    const QString folder = keeper_.folder();
    const zk::history::JournalContents& contents = readJournal(folder);
    // A journal that cannot be read cannot say whether the visit has its "before".
    if (contents.unreadable ||
        zk::history::latestVisit(contents.entries, visitRuleOf(folder)).before)
        return false;
    const AppendResult r = keeper_.keepGuidedBefore(s, layout);
    showKept("histBefore", r);
    return bool(r);
}

void HistoryParts::keepBefore() {
    keepState(true);
}

void HistoryParts::keepAfter() {
    keepState(false);
}

// Skips instruments without a reading and stops at the first failed append; what was kept before
// that stays kept. The "nothing to keep" message appears only when none of them had a reading.
void HistoryParts::keepReading(std::initializer_list<Instrument> instruments) {
    if (!keeper_.live()) {
        tell(text("histNoLiveData"));
        return;
    }
    bool any = false;
    for (Instrument i : instruments) {
        const auto reading = readings_.latest(i);
        if (!reading) continue;
        any = true;
        if (const AppendResult r = keeper_.keepReading(*reading); !r) {
            tell(failureText(r));
            return;
        }
    }
    if (!any) tell(text("histNothingToKeep"));
}

void HistoryParts::faultMessage(const zk::Message& m) {
    QStringList lines;
    for (std::string_view line : zk::modes::messageLines(m)) lines << fromCp1252(line);
    const auto faults = zk::history::faultResultOf(m.tag(), m.field(1), lines);
    if (!faults) return;
    if (const AppendResult r = keeper_.keepFaults(*faults); !r) tellLater(failureText(r));
}

void HistoryParts::refreshPage() {
    if (!page_) return;
    const QString folder = keeper_.folder();
    page_->showVisit(zk::history::latestVisit(readJournal(folder).entries, visitRuleOf(folder)));
}

void HistoryParts::showBeforeAfter() {
    const QString folder = keeper_.folder();
    const auto& contents = readJournal(folder);
    if (contents.unreadable) tell(text("histJournalUnreadable").arg(contents.detail));
    if (page_) page_->showVisit(zk::history::latestVisit(contents.entries, visitRuleOf(folder)));
    services_.showPage(zk::Page::vorhernachher, zk::Sheet::Keep);
}

VehicleLines HistoryParts::vehicleLines(const QString& folder) const {
    VehicleLines v;
    if (isOtherFolder(folder)) return v;
    QFile file(QDir(folder).filePath(QString::fromLatin1(zk::vehicles::kRecordFileName)));
    if (!file.open(QIODevice::ReadOnly)) return v;
    const auto r = zk::vehicles::parseRecord(file.read(1 << 20));
    // The values are matched to VehicleLines by position, after the chosen flag. The texts share
    // one type, so a swapped pair would compile and print under the wrong caption.
    return {true, r.model, r.vin, r.year, r.colour, r.owner, r.plate};
}

// Blank lines are dropped and the rest trimmed: {"  Garage ", " "} gives {"Garage"}. The tester's
// lines are asked for only when the setting leaves nothing, so the two sources never mix.
QStringList HistoryParts::workshopLines() const {
    QStringList lines;
    for (const QString& l : workshop_)
        if (!l.trimmed().isEmpty()) lines << l.trimmed();
    if (!lines.isEmpty() || !hooks_.personalisation) return lines;
    for (const QString& l : hooks_.personalisation())
        if (!l.trimmed().isEmpty()) lines << l.trimmed();
    return lines;
}

QString HistoryParts::reportFolder() const {
    // The selection in the tree counts for the report alone; keeping and the before/after page go
    // by keeper_.folder(), so the report can concern another vehicle than the one being measured.
    const QString selected =
        hooks_.selectedVehicleFolder ? hooks_.selectedVehicleFolder() : QString();
    return selected.isEmpty() ? keeper_.folder() : selected;
}

QString HistoryParts::makeReport() {
    const QString folder = reportFolder();
    if (!QFileInfo(folder).isDir()) {
        tell(text("histFolderMissing").arg(journalPathText(folder)));
        return {};
    }
    // A copy, not a reference: the question and the notes dialog run their own event loops, and an
    // entry kept meanwhile can make refreshPage read journal_ again.
    const zk::history::JournalContents contents = readJournal(folder);
    if (contents.unreadable) {
        tell(text("histJournalUnreadable").arg(contents.detail));
        return {};
    }
    ReportInput input;
    input.visit = zk::history::latestVisit(contents.entries, visitRuleOf(folder));
    if (!input.visit.day.isValid()) {
        tell(text("histNoVisit"));
        return {};
    }
    const bool anonymous = isOtherFolder(folder);
    if (anonymous && !askYesNo(hooks_.window, text("histReportAnonymous"))) return {};
    if (contents.skippedLines > 0) tell(text("histJournalDamaged").arg(contents.skippedLines));
    // The notes are remembered per vehicle; "other" is no vehicle to remember them for.
    input.notes = anonymous ? zk::history::ReportNotes{} : zk::history::readReportNotes(folder);
    const TextSource texts = [this](const char* name) { return text(name); };
    if (!askReportNotes(hooks_.window, input.notes, texts)) return {};
    // Stored before the PDF is written, so the typed notes survive a failed save. A cancelled
    // dialog has already returned above and leaves the stored notes as they were.
    if (!anonymous) zk::history::writeReportNotes(folder, input.notes);
    input.made = now();
    input.workshop = workshopLines();
    input.vehicle = vehicleLines(folder);
    input.pictures =
        loadPictures(zk::history::picturesOfDays(folder, input.visit.firstDay, input.visit.day));
    const auto [path, error] = writeNewReport(folder, input, texts);
    QStringList unreadable;
    for (const ReportPicture& p : input.pictures)
        if (p.thumbnail.isNull()) unreadable << QDir::toNativeSeparators(p.path);
    if (!error.isEmpty())
        tell(text("histReportNotSaved").arg(QDir::toNativeSeparators(path) + "\n" + error));
    if (!unreadable.isEmpty()) tell(text("histPicturesUnreadable").arg(unreadable.join('\n')));
    // The preview gets copies of input and texts and paints the report afresh on the printer, so
    // it does not depend on the saved file and appears even after a failed save.
    if (preview_)
        preview_([input, texts](QPrinter* printer) { paintReport(*printer, input, texts); });
    return error.isEmpty() ? path : QString();
}

}  // namespace zk::ui::history
