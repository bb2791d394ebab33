#pragma once
// The dwell-angle meter: "*M10" carries three dwell durations and three open durations of the
// ignition. Their averages A and B (fractions dropped) give the dwell angle within the degrees
// one cylinder has (360 / CylinderCount) and the dwell in percent.
#include <QString>
#include <optional>

#include "protocol/message.h"

namespace zk::modes {

class DwellView {
  public:
    virtual ~DwellView() = default;
    virtual void setDegreesPerCylinder(const QString& text) = 0;  // Series12
    virtual void setDwellAngle(const QString& text) = 0;          // NumericGauge5
    virtual void setDwellPercent(const QString& text) = 0;        // NumericGauge6
};

struct DwellReading {
    long long a = 0;  // averaged dwell duration, cut toward zero
    long long b = 0;  // averaged open duration, cut toward zero
};

// A and B of a "*M10" that passes the checks: exactly nine fields, status f7 "0", and six
// durations that are valid numbers of at least 1. Empty otherwise.
std::optional<DwellReading> dwellReading(const zk::Message& m);

class DwellAngle {
  public:
    explicit DwellAngle(DwellView& view) : view_(view) {}

    // CylinderCount, 1 to 6 (a cylinder button; 4 on every entry to the page).
    void setCylinderCount(int count);
    int cylinderCount() const { return cylinders_; }

    // A reading that fails the checks leaves the gauges as they are.
    void onM10(const zk::Message& m);

    // Called after each valid reading; it does nothing.
    void SET_WINKEL(int cylinderCount, long long dwell, long long open) {
        (void)cylinderCount, (void)dwell, (void)open;
    }

  private:
    DwellView& view_;
    int cylinders_ = 4;
};

}  // namespace zk::modes
