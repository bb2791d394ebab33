#include "tone/channel_choice.h"

#include <cstdlib>

namespace zk::tone {

namespace {
bool hasReferenceData(const zk::vacuum::VacuumSnapshot& s) {
    const int ref = s.referenceChannel;
    if (ref >= 1 && ref <= zk::vacuum::kChannels) return s.channels[ref - 1].active;
    return s.activeCount() >= 2;
}

bool followable(const zk::vacuum::VacuumSnapshot& s, int channel) {
    return channel >= 1 && channel <= zk::vacuum::kChannels && channel != s.referenceChannel &&
           s.channels[channel - 1].active;
}
}  // namespace

int followedChannel(const zk::vacuum::VacuumSnapshot& s, int clicked) {
    if (!hasReferenceData(s)) return 0;
    if (followable(s, clicked)) return clicked;
    int best = 0;
    long long farthest = -1;
    for (int c = 1; c <= zk::vacuum::kChannels; ++c) {
        if (!followable(s, c)) continue;
        const long long distance = std::llabs(static_cast<long long>(s.channels[c - 1].deviation));
        if (distance > farthest) {
            farthest = distance;
            best = c;
        }
    }
    return best;
}

ToneParameters toneOf(const zk::vacuum::VacuumSnapshot& s, int channel) {
    if (channel < 1 || channel > zk::vacuum::kChannels) return {};
    return toneFor(s.channels[channel - 1].deviation, s.toleranceMbar);
}

}  // namespace zk::tone
