/*
 * Overwrites the samples of all channels with 0 in place.
 */
#include "vacuum/gauge_reset.h"

namespace zk::vacuum {

void resetSamples(ChannelState& state) {
    for (auto& row : state.samples) row.fill(0);
}

}  // namespace zk::vacuum
