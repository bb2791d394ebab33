#pragma once
// The short dialog "Bericht" opens before the report is made: the odometer reading, the work
// done and a remark, each optional, filled with what was given for the vehicle's last report.
#include "history/report_files.h"
#include "ui/history/report_layout.h"

class QWidget;

namespace zk::ui::history {

// Shows the dialog "ReportNotesDialog" with `notes`; on OK they hold what was typed and the
// result is true; "Abbrechen" leaves them as they were and makes no report.
bool askReportNotes(QWidget* parent, zk::history::ReportNotes& notes, const TextSource& text);

}  // namespace zk::ui::history
