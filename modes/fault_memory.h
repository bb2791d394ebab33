#pragma once
// The four guided fault-memory sequences (Motronic read and clear, ABS read and clear): the
// tester leads, this controller answers each of its messages by switching pages, showing the
// tester's prompts and lists, plotting the shared signal trace and locking the side sheet's
// buttons while a read or clear runs. It talks to the window through FaultMemoryView only.
#include <string>
#include <string_view>
#include <vector>

#include "modes/signal_trace.h"
#include "protocol/message.h"
#include "protocol/pages.h"

namespace zk::modes {

// The read-only text fields of the fault-memory pages.
enum class FaultField {
    Memo1,   // motroniclesen: prompt
    Memo2,   // Motronic_reset_1: prompt
    Memo8,   // abslesen: prompt
    Memo11,  // absclear: prompt
    Memo7,   // motroniclesen2: fault list
    Memo5,   // Motronic_reset_2: result list
    Memo9,   // abslesen2: fault list
    Memo12,  // absclear1: result list
};

// The prompt texts held by the hidden labels of the info page.
enum class PromptText {
    Label76,  // switch the ignition on
    Label77,  // ready to read the Motronic fault memory
    Label78,  // ready to clear the Motronic fault memory
    Label79,  // ready to clear the ABS fault memory
};

enum class TraceChart {
    Chart6,  // Motronic trace (FastLineSeries3)
    Chart8,  // ABS trace (FastLineSeries5)
};

// Controls whose state the sequences change.
enum class FaultControl {
    JvXPButton29,  // "Hauptmenu" of TabSheet6
    JvXPButton30,  // "Hilfe"
    JvXPButton24,  // "Ausdruck"
    JvXPButton3,   // "ABS Technik"
    Panel9,        // curve style panel
    JvXPButton2,   // "weiter zum Fehlercode auslesen" (Motronic)
    JvXPButton11,  // "weiter zum Motronic Fehlercode löschen"
    JvXPButton18,  // "weiter zum ABS Fehlercode zurücksetzen"
};

class FaultMemoryView {
  public:
    virtual ~FaultMemoryView() = default;
    // Page first, then the sheet unless Keep; the page-entry actions run when the page changes.
    virtual void showPage(Page page, Sheet sheet) = 0;
    virtual Page currentPage() const = 0;
    // Clears the field and puts the hidden label's text in as its only line.
    virtual void showPrompt(FaultField field, PromptText text) = 0;
    // Clears the field, then adds each line (Windows-1252 bytes from the tester) as one line.
    virtual void showLines(FaultField field, const std::vector<std::string_view>& lines) = 0;
    // The chart's points 0 to 799 take the trace's values (newest at the left).
    virtual void plotTrace(TraceChart chart, const SignalTrace& trace) = 0;
    virtual void setVisible(FaultControl control, bool visible) = 0;
    virtual void setEnabled(FaultControl control, bool enabled) = 0;
};

// The "lines" of a message: fields 2 up to the one before the terminator field.
std::vector<std::string_view> messageLines(const Message& m);

class FaultMemory {
  public:
    // The trace is shared with the throttle-potentiometer check; each user clears it on start.
    FaultMemory(FaultMemoryView& view, SignalTrace& trace) : view_(view), trace_(trace) {}

    // Called after the dispatcher has switched to the sequence's first page.
    void onM02(const Message& m);  // motroniclesen
    void onM03(const Message& m);  // Motronic_reset_1
    void onM04(const Message& m);  // abslesen
    void onM05(const Message& m);  // absclear
    // These switch pages themselves, as their fields say.
    void onCheckIgnition(const Message& m);
    void onMotronicRead(const Message& m);
    void onMotronicClear(const Message& m);
    void onAbsClear(const Message& m);
    void onM20(const Message& m);
    void onM30(const Message& m);
    void onM400(const Message& m);
    void onM500(const Message& m);

    // A read or clear locks "Hauptmenu" until the tester's last message. When the tester leaves
    // the sequence before that (its main menu, another mode), the lock ends with it.
    void pageEntered(Page page);

  private:
    // Shift, new sample (only when the message has at least `minimumFields` fields), plot: each
    // step on its own, so a fault in one does not stop the next.
    void traceSample(const Message& m, std::size_t minimumFields, TraceChart chart);
    void restartTrace(TraceChart chart);
    void readyMessage(Page page, FaultControl button, FaultField field, PromptText text);
    void ignitionPrompt(Page page, FaultControl button, FaultField field);

    FaultMemoryView& view_;
    SignalTrace& trace_;
};

// The trace as runs of equal levels, newest first ("30x12 5x8 0x780"): what the trace chart
// publishes for screen readers and for tests driving the window from outside.
std::string describeTrace(const SignalTrace& trace);

}  // namespace zk::modes
