#pragma once
// What the phone page shows, as plain values taken from the snapshots the vacuum pipeline and
// the instrument pages publish, and its JSON form sent on the live stream.
#include <QByteArray>
#include <QtGlobal>
#include <optional>
#include <string>
#include <vector>

#include "guide/guide_steps.h"
#include "guide/screw_layout.h"
#include "modes/instrument_reading.h"
#include "vacuum/vacuum_snapshot.h"

namespace zk::remote {

enum class View {
    Other,       // a page without live values (main menu, fault memories, setup, ...)
    Vacuum,      // the vacuum pages: engine speed and the four bars
    Instrument,  // an instrument page: its value and unit
};

// While the guided synchronisation runs: the screw to turn now, its difference and which way it
// must go; or that the guide is done.
struct RemoteGuide {
    std::string screw;  // its name as the layout gives it (outside text); empty: none to turn now
    zk::guide::CylinderSet side, against;
    double mbar = 0.0;  // side minus against
    zk::guide::Direction direction = zk::guide::Direction::Hold;
    bool done = false;  // every screw is set
};

// The guide's part of the state, from its latest status and the layout it runs.
RemoteGuide remoteGuideOf(const zk::guide::GuideStatus& status,
                          const zk::guide::ScrewLayout& layout);

struct RemoteState {
    qint64 timeMs = 0;  // the program's clock when the state was taken (programClockMs())
    bool live = false;  // the tester is there (or a recording plays); else the page says "no data"
    bool english = false;  // the program's language: the page's few words follow it
    View view = View::Other;
    zk::vacuum::VacuumSnapshot vacuum;
    std::vector<zk::modes::InstrumentReading> readings;  // the instrument page's readings
    std::optional<RemoteGuide> guide;                    // while the guide runs
};

// The program's clock for the page: monotonic milliseconds. The page measures how old what it
// shows is by the difference to its own clock, taking the smallest difference it saw as no delay.
qint64 programClockMs();

// {"time":81234567,"live":true,"lang":"de","view":"vacuum","seq":12,"rpm":1200,"reference":0,"tolerance":5,
//  "ready":false,"channels":[{"active":true,"peak":210,"deviation":-3},...],"readings":[]}
// and while the guide runs
//  "guide":{"screw":"B","cylinders":[3],"against":[4],"difference":-3.5,
//           "direction":"msgGuideRaise","done":false}
// with the difference to 0.1 mbar and the direction as the language files' key. Outside texts
// (reading values, units, verdicts, screw names) travel as JSON strings; the page shows them as
// plain text.
QByteArray toJson(const RemoteState& state);

}  // namespace zk::remote
