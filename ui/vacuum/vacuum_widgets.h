#pragma once
// The vacuum pages and sheets as one bundle, handed to the display and the actions.

namespace zk::ui::vacuum {

class CurvesPage;
class DifferentialPage;
class RoundGaugesPage;
class SyncLogPage;
class CurvesSheet;
class DifferentialSheet;
class SyncLogSheet;

struct VacuumWidgets {
    CurvesPage* curves = nullptr;
    DifferentialPage* differential = nullptr;
    RoundGaugesPage* gauges = nullptr;
    SyncLogPage* log = nullptr;
    CurvesSheet* curvesSheet = nullptr;
    DifferentialSheet* differentialSheet = nullptr;
    SyncLogSheet* logSheet = nullptr;
};

}  // namespace zk::ui::vacuum
