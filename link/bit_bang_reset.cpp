#include "link/bit_bang_reset.h"

namespace zk {

void bitBangResetDevice(Driver& driver, bool deviceOpen, const std::function<void(int ms)>& wait) {
    if (!deviceOpen) return;
    // The upload always runs at the normal line settings, so that is the rate to come back to.
    if (driver.setBaudRate(9600) == kOk && driver.setLatencyTimer(16) == kOk) {
        driver.setBitMode(0x0F, 0x20);
    }
    driver.setBitMode(0x04, 0x01);
    if (wait) wait(5);
    driver.setBitMode(0x00, 0x01);
    driver.setBitMode(0x00, 0x00);
    driver.setBaudRate(kNormalBaudRate);
}

}  // namespace zk
