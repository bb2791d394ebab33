#include "app/driver_choice.h"

#include "link/make_driver.h"
#include "sim/sim_driver.h"

namespace zk::app {

std::unique_ptr<zk::Driver> chooseDriver(const CommandLine& cl) {
    switch (cl.link) {
        case CommandLine::Link::Simulate: return std::make_unique<zk::sim::SimDriver>();
        case CommandLine::Link::Port:
            return zk::makeDriver(zk::DriverKind::SerialPort, cl.port.toStdString());
        case CommandLine::Link::Auto: break;
    }
    return zk::makeDriver(zk::DriverKind::Auto);
}

}  // namespace zk::app
