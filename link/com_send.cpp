/*
 * Writes one command line to the driver from a copy, so the caller's text needs no room for the
 * return.
 */
#include "link/com_send.h"

#include <cstdint>
#include <string>

namespace zk {

void comSend(Driver& driver, std::string_view text) {
    // A text of 65536 characters keeps 65535, leaving one for the return.
    if (text.size() >= kDriverBufferSize) text = text.substr(0, kDriverBufferSize - 1);
    std::string line(text);
    line.push_back('\r');
    std::uint32_t written = 0;
    driver.write(reinterpret_cast<const std::uint8_t*>(line.data()),
                 static_cast<std::uint32_t>(line.size()), written);
}

}  // namespace zk
