#pragma once
// The two forms of a vacuum channel block. The live form arrives from the tester as
// "*CHA" sep digit sep payload "#*#*" with a 486-byte binary payload; the text form is one
// recording line "q;offset;second;v0;...;v239;" wrapped as "*CHA\n" + line + ";" + "#*#*".
// Both decoders only touch the channel state; the display steps belong to the pipeline.
#include <string>
#include <string_view>

#include "vacuum/channel_state.h"

namespace zk::vacuum {

inline constexpr std::size_t kLivePayloadBytes = 486;
inline constexpr std::int32_t kLiveClampAbove = 1000;  // larger live values are stored as 0
inline constexpr std::int32_t kPlaybackActivity = 250;

enum class BlockOutcome {
    Decoded,     // samples stored, all decode steps done
    Discarded,   // no block, channel digit outside '0'..'3' or short live payload: nothing changed
    NotADigit,   // text form only: the line does not start with a digit; channel 0 cleared
    EndedEarly,  // text form only: a field failed to parse; what was read so far stays
};

struct LiveBlock {
    BlockOutcome outcome = BlockOutcome::Discarded;
    int channel = 0;         // index 0..3
    std::string recordLine;  // text form of the block, only when asked for (no CR/LF)
};

// Decodes the first "*CHA" in text as a live block: samples minus the offset word in signed
// 32-bit, values above 1000 stored as 0, negatives kept, then the channel minimum.
LiveBlock decodeLiveBlock(std::string_view text, ChannelState& state, bool wantRecordLine);

struct TextBlock {
    BlockOutcome outcome = BlockOutcome::Discarded;
    int channel = 0;  // index 0..3; 0 for NotADigit
};

// Decodes the first "*CHA" in text as a wrapped recording line: activity 250 for the line's
// channel, up to 240 values without offset or clamp, the count-down of all four activities and
// the channel's minimum and maximum. EndedEarly leaves the count-down, minimum and maximum undone.
TextBlock decodeTextBlock(std::string_view text, ChannelState& state);

}  // namespace zk::vacuum
