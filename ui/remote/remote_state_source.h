#pragma once
// What the phone page shows, gathered from the snapshots: the vacuum pipeline's on the vacuum
// pages, the instrument readings on the instrument pages. Reads no widget.
#include <functional>

#include "modes/instrument_reading.h"
#include "protocol/pages.h"
#include "remote/remote_state.h"
#include "vacuum/vacuum_pipeline.h"

namespace zk::ui {

struct RemoteStateSources {
    std::function<zk::Page()> page;  // the page shown
    std::function<bool()> live;      // the tester is open or a recording plays
    std::function<bool()> english;   // the program's language
    std::function<std::optional<zk::remote::RemoteGuide>()> guide;  // while the guide runs
};

// The view a page has on the phone.
zk::remote::View remoteViewOf(zk::Page page);
// The instruments whose readings a page shows, in the order the phone lists them.
std::vector<zk::modes::Instrument> instrumentsOf(zk::Page page);

zk::remote::RemoteState remoteState(const RemoteStateSources& sources,
                                    const zk::vacuum::VacuumPipeline& pipeline,
                                    const zk::modes::InstrumentReadings& readings);

}  // namespace zk::ui
