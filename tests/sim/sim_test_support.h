#pragma once
// Helpers of the simulator tests: cutting messages out of the tester's output and the
// program's engine-speed arithmetic, written out here so the tests do not lean on the code
// under test.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace zk::sim::test {

// Cuts every complete message ("*" up to and including the next "#*#*") out of `bytes`, in
// order; bytes between messages are dropped.
inline std::vector<std::string> messagesIn(std::string_view bytes) {
    std::vector<std::string> messages;
    for (;;) {
        const auto start = bytes.find('*');
        if (start == std::string_view::npos) break;
        const auto end = bytes.find("#*#*", start);
        if (end == std::string_view::npos) break;
        messages.emplace_back(bytes.substr(start, end + 4 - start));
        bytes.remove_prefix(end + 4);
    }
    return messages;
}

// Fields separated by line feed, the terminator field included.
inline std::vector<std::string> fieldsOf(std::string_view message) {
    std::vector<std::string> fields;
    std::size_t from = 0;
    for (;;) {
        const auto lf = message.find('\n', from);
        fields.emplace_back(message.substr(from, lf - from));
        if (lf == std::string_view::npos) break;
        from = lf + 1;
    }
    return fields;
}

inline std::string tagOf(std::string_view message) {
    return fieldsOf(message).front();
}

inline int byteAt(std::string_view text, std::size_t offset) {
    return static_cast<unsigned char>(text.at(offset));
}

// The four peak values of a "*MAX" message: each word (high byte first) is 200 - the peak.
inline std::array<int, 4> maxPeaks(std::string_view message) {
    std::array<int, 4> peaks{};
    for (std::size_t c = 0; c < 4; ++c)
        peaks[c] = 200 - (byteAt(message, 5 + 3 * c) * 256 + byteAt(message, 6 + 3 * c));
    return peaks;
}

// The 240 samples of a "*CHA" block after the offset word is subtracted.
inline std::array<int, 240> blockSamples(std::string_view block) {
    const std::string_view payload = block.substr(7, block.size() - 7 - 4);
    const int offset = byteAt(payload, 0) * 256 + byteAt(payload, 1);
    std::array<int, 240> samples{};
    for (int t = 0; t < 240; ++t) {
        samples[t] = byteAt(payload, 5 + 2 * t) * 256 + byteAt(payload, 6 + 2 * t) - offset;
    }
    return samples;
}

// The program's engine speed from one channel's samples: run ends of the high samples, mean
// spacing of up to the first eleven, 60 * (int)(1 / (T * 0.0005)); -1 without an interval.
inline int engineSpeed(const std::array<int, 240>& s) {
    int mx = s[0];
    for (int v : s) mx = v > mx ? v : mx;
    std::vector<int> runEnds;
    int marker = 0;
    for (int i = 0; i < 240; ++i) {
        const bool high = s[i] > mx - 50 && s[i] > 5;
        if (high) {
            if (marker < s[i]) marker = i;
        } else if (marker > 0) {
            runEnds.push_back(i);
            marker = 0;
        }
    }
    if (runEnds.size() > 11) runEnds.resize(11);
    if (runEnds.size() < 2) return -1;
    double sum = 0;
    for (std::size_t l = 0; l + 1 < runEnds.size(); ++l) sum += runEnds[l + 1] - runEnds[l];
    const double mean = sum / static_cast<double>(runEnds.size() - 1);
    return 60 * static_cast<int>(1.0 / (mean * 0.0005));
}

}  // namespace zk::sim::test
