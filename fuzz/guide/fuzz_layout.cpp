// Arbitrary bytes as a screw layout file: reading never crashes, and a layout read is sound,
// writes back to bytes that read as the same layout, and can be guided.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "guide/guide_steps.h"
#include "guide/layout_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zk::guide;
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const LayoutRead read = parseLayout(bytes);
    if (read.layout.has_value() != (read.fault == ReadFault::None)) std::abort();
    if (!read.layout) return 0;
    const ScrewLayout& layout = *read.layout;
    if (!checkLayout(layout)) std::abort();
    const LayoutRead again = parseLayout(formatLayout(layout));
    if (!again.layout || *again.layout != layout) std::abort();

    std::vector<int> order = guideOrder(layout);
    std::sort(order.begin(), order.end());
    for (std::size_t i = 0; i < order.size(); ++i)
        if (order[i] != static_cast<int>(i) || order.size() != layout.screws.size()) std::abort();

    zk::vacuum::VacuumSnapshot snapshot;
    for (int c = 0; c < zk::vacuum::kChannels; ++c) {
        snapshot.channels[static_cast<std::size_t>(c)].active = c != 2;
        snapshot.channels[static_cast<std::size_t>(c)].deviation = 3 * c - 4;
    }
    GuideSteps guide(layout);
    for (int t = 0; t < 3; ++t) guide.update(snapshot, Millis(t * 1500));
    if (guide.status().steps.size() != layout.screws.size()) std::abort();
    return 0;
}
