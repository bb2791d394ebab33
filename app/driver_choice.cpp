#include "app/driver_choice.h"

#include "link/make_driver.h"
#include "sim/sim_driver.h"

namespace zk::app {

std::unique_ptr<zk::Driver> chooseDriver(const CommandLine& cl) {
    switch (cl.link) {
        case CommandLine::Link::Simulate: {
            // A four-cylinder engine whose throttle bodies are a little out of balance, so
            // every vacuum display has something to show.
            zk::sim::Options options;
            options.channels = 4;
            options.imbalance = {0, 5, -3, 8};
            return std::make_unique<zk::sim::SimDriver>(options);
        }
        case CommandLine::Link::Port:
            return zk::makeDriver(zk::DriverKind::SerialPort, cl.port.toStdString());
        case CommandLine::Link::Auto:
            break;
    }
    return zk::makeDriver(zk::DriverKind::Auto);
}

}  // namespace zk::app
