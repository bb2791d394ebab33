/*
 * Builds the state for the phone from the page now shown, using one page-to-instrument table both
 * to choose the view and to gather the readings, so the two cannot disagree.
 */
#include "ui/remote/remote_state_source.h"

namespace zk::ui {

using zk::modes::Instrument;

std::vector<Instrument> instrumentsOf(zk::Page page) {
    switch (page) {
        case zk::Page::Voltage:
            return {Instrument::Voltmeter};
        case zk::Page::Temperatur:
            return {Instrument::Thermometer};
        case zk::Page::schliesswinkel:
            return {Instrument::DwellAngle, Instrument::DwellPercent};
        case zk::Page::Bremstest:
            return {Instrument::BrakeFluid};
        default:
            return {};
    }
}

zk::remote::View remoteViewOf(zk::Page page) {
    switch (page) {
        case zk::Page::anzeigeunterdruck:
        case zk::Page::differenzdruck:
        case zk::Page::differenzdruck2:
        case zk::Page::synchronlog:
            return zk::remote::View::Vacuum;
        default:
            // A page counts as an instrument page as soon as instrumentsOf() lists something for
            // it, so a new one needs an entry only there.
            return instrumentsOf(page).empty() ? zk::remote::View::Other
                                               : zk::remote::View::Instrument;
    }
}

zk::remote::RemoteState remoteState(const RemoteStateSources& sources,
                                    const zk::vacuum::VacuumPipeline& pipeline,
                                    const zk::modes::InstrumentReadings& readings) {
    zk::remote::RemoteState s;
    s.timeMs = zk::remote::programClockMs();
    // Asked once, so view and readings belong to the same page. page, live and english have to be
    // set, since calling an empty std::function throws; guide alone may be empty.
    const zk::Page page = sources.page();
    s.live = sources.live();
    s.english = sources.english();
    s.view = remoteViewOf(page);
    if (s.view == zk::remote::View::Vacuum) s.vacuum = pipeline.snapshot();
    if (sources.guide) s.guide = sources.guide();
    // An instrument without a latest reading is left out, so the dwell page can give zero, one or
    // two entries.
    for (Instrument i : instrumentsOf(page))
        if (auto r = readings.latest(i)) s.readings.push_back(*r);
    return s;
}

}  // namespace zk::ui
