/*
 * Maps the chosen kind to a newly made driver that the caller owns; a null result means no driver
 * was made here, so callers must check before use.
 */
#include "link/make_driver.h"

#include <QString>

#include "link/auto_driver.h"
#include "link/ftdi_driver.h"
#include "link/serial_driver.h"

namespace zk {

std::unique_ptr<Driver> makeDriver(DriverKind kind, const std::string& path) {
    switch (kind) {
        case DriverKind::Auto:
            return std::make_unique<AutoDriver>();
        case DriverKind::Ftdi:
            return std::make_unique<FtdiDriver>();
        case DriverKind::SerialPort:
            if (path.empty()) return nullptr;
            return std::make_unique<SerialDriver>(QString::fromStdString(path));
        case DriverKind::Simulated:
            return nullptr;
    }
    // Reached only if kind holds a value outside the enumerators.
    return nullptr;
}

}  // namespace zk
