/*
 * Picks the channel to follow from a vacuum snapshot and derives its tone. The automatic choice
 * and the search for a channel outside the tolerance share one loop, which differs between them
 * only in the excluded channel and the distance to beat.
 */
#include "tone/channel_choice.h"

#include <cstdlib>

namespace zk::tone {

namespace {
bool hasReferenceData(const zk::vacuum::VacuumSnapshot& s) {
    const int ref = s.referenceChannel;
    if (ref >= 1 && ref <= zk::vacuum::kChannels) return s.channels[ref - 1].active;
    return s.activeCount() >= 2;
}

long long distanceOf(const zk::vacuum::VacuumSnapshot& s, int channel) {
    // Widened before the absolute value is taken, so the lowest int would not overflow.
    return std::llabs(static_cast<long long>(s.channels[std::size_t(channel - 1)].deviation));
}

// The followable channel farthest off, other than except, at least beyond this far off.
int farthest(const zk::vacuum::VacuumSnapshot& s, int except, long long beyond) {
    int best = 0;
    long long farthest = beyond;
    for (int c = 1; c <= zk::vacuum::kChannels; ++c) {
        if (c == except || !canFollow(s, c)) continue;
        // Strictly greater, so equals keep the lower number: with -30 on channel 2 and 30 on
        // channel 4, channel 2 wins. A deviation equal to the tolerance does not count as outside.
        if (distanceOf(s, c) > farthest) {
            farthest = distanceOf(s, c);
            best = c;
        }
    }
    return best;
}
}  // namespace

bool canFollow(const zk::vacuum::VacuumSnapshot& s, int channel) {
    return channel >= 1 && channel <= zk::vacuum::kChannels && channel != s.referenceChannel &&
           s.channels[std::size_t(channel - 1)].active && hasReferenceData(s);
}

int followedChannel(const zk::vacuum::VacuumSnapshot& s, int clicked) {
    if (canFollow(s, clicked)) return clicked;
    // Starting from -1 lets a channel with deviation 0 be chosen too; 0 excludes none, as channels
    // start at 1.
    return farthest(s, 0, -1);
}

int farthestOutside(const zk::vacuum::VacuumSnapshot& s, int except) {
    return farthest(s, except, s.toleranceMbar);
}

ToneParameters toneOf(const zk::vacuum::VacuumSnapshot& s, int channel, bool wasSteady) {
    if (channel < 1 || channel > zk::vacuum::kChannels) return {};
    const zk::vacuum::ChannelSnapshot& c = s.channels[std::size_t(channel - 1)];
    ToneParameters p = toneFor(c.deviation, s.toleranceMbar, wasSteady);
    p.frequencyHz = static_cast<float>(pitchOf(c.rawDeviation));
    return p;
}

}  // namespace zk::tone
