/*
 * Presents USB devices and matching serial ports as one driver. deviceCount rebuilds entries_, and
 * description and serialNumber answer from that list by index, so they need a deviceCount call
 * first. Opening tries USB and then the serial ports, which are listed afresh; active_ then points
 * to the driver in use, owned by usb_ or serial_, and the calls for reading, writing and settings
 * go to it. With nothing open they return kInvalidHandle.
 */
#include "link/auto_driver.h"

#include <QSerialPortInfo>
#include <algorithm>

#include "link/ftdi_driver.h"
#include "link/serial_driver.h"

namespace zk {
namespace {

bool acceptedSerialDescription(const QString& description) {
    return description == QStringLiteral("VOLTIGA 2 USB") ||
           description == QStringLiteral("ZELKOR-II USB");
}

// Fields are filled by position, so their order must follow SerialPortEntry.
std::vector<SerialPortEntry> systemSerialPorts() {
    std::vector<SerialPortEntry> ports;
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts())
        ports.push_back(
            {port.description(), port.serialNumber(), port.portName(), port.systemLocation()});
    return ports;
}

std::unique_ptr<Driver> openSystemSerialPort(const QString& path, const std::string& description) {
    return std::make_unique<SerialDriver>(path, description);
}

}  // namespace

// Each missing part gets the system's own: a null usb becomes an FtdiDriver, and list and open are
// replaced separately.
AutoDriver::AutoDriver(std::unique_ptr<Driver> usb, SerialPorts ports)
    : usb_(usb ? std::move(usb) : std::make_unique<FtdiDriver>()), ports_(std::move(ports)) {
    if (!ports_.list) ports_.list = systemSerialPorts;
    if (!ports_.open) ports_.open = openSystemSerialPort;
}

AutoDriver::~AutoDriver() {
    close();
}

int AutoDriver::deviceCount(std::uint32_t& count) {
    entries_.clear();
    std::uint32_t usbCount = 0;
    // A USB failure counts as no devices, so serial ports are still listed and the result is kOk
    // either way.
    if (usb_->deviceCount(usbCount) != kOk) usbCount = 0;
    for (std::uint32_t index = 0; index < usbCount; ++index) {
        Entry entry;
        // A device without a readable description is left out, so later indexes shift: if USB
        // device 0 fails, device 1 becomes entry 0.
        if (usb_->description(index, entry.description) != kOk) continue;
        usb_->serialNumber(index, entry.serial);
        entries_.push_back(std::move(entry));
    }
    listSerialPorts();
    count = static_cast<std::uint32_t>(entries_.size());
    return kOk;
}

// A serial port of a device already listed through USB is the same device: listed once.
void AutoDriver::listSerialPorts() {
    for (const SerialPortEntry& port : ports_.list()) {
        if (!acceptedSerialDescription(port.description)) continue;
        Entry entry{port.description.toStdString(), port.serial.toStdString(), port.path};
        // Done before the comparison, so two ports without serial numbers stay apart by their port
        // names.
        if (entry.serial.empty()) entry.serial = port.portName.toStdString();
        const bool listed = std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
            return e.description == entry.description && e.serial == entry.serial;
        });
        if (!listed) entries_.push_back(std::move(entry));
    }
}

int AutoDriver::description(std::uint32_t index, std::string& text) {
    if (index >= entries_.size()) return kDeviceNotFound;
    text = entries_[index].description;
    return kOk;
}

int AutoDriver::serialNumber(std::uint32_t index, std::string& text) {
    if (index >= entries_.size()) return kDeviceNotFound;
    text = entries_[index].serial;
    return kOk;
}

int AutoDriver::openByDescription(const std::string& description) {
    // One device at a time: the open one stays untouched until close().
    if (active_) return kDeviceNotOpened;
    const int status = usb_->openByDescription(description);
    if (status == kOk) {
        active_ = usb_.get();
        return kOk;
    }
    const int serialStatus = openSerialPort(description);
    // When the serial side finds nothing, the USB driver's own status is returned.
    return serialStatus == kDeviceNotFound ? status : serialStatus;
}

// Every port with the description is tried in turn; a port that is gone by now counts as not
// found, one that is there but cannot be opened as not opened.
int AutoDriver::openSerialPort(const std::string& description) {
    int result = kDeviceNotFound;
    for (const SerialPortEntry& port : ports_.list()) {
        if (port.description.toStdString() != description) continue;
        std::unique_ptr<Driver> driver = ports_.open(port.path, description);
        const int status = driver ? driver->openByDescription(description) : kDeviceNotFound;
        if (status == kOk) {
            // Ownership moves first; driver is null afterwards, so the pointer has to come from
            // serial_.
            serial_ = std::move(driver);
            active_ = serial_.get();
            return kOk;
        }
        // With one port gone and another refusing to open, the refusal is returned; among several
        // refusals, the last one.
        if (status != kDeviceNotFound) result = status;
    }
    return result;
}

int AutoDriver::reset() {
    return active_ ? active_->reset() : kInvalidHandle;
}

int AutoDriver::setTimeouts(std::uint32_t readMs, std::uint32_t writeMs) {
    return active_ ? active_->setTimeouts(readMs, writeMs) : kInvalidHandle;
}

int AutoDriver::setBaudRate(std::uint32_t baud) {
    return active_ ? active_->setBaudRate(baud) : kInvalidHandle;
}

int AutoDriver::setDataCharacteristics(std::uint8_t wordLength, std::uint8_t stopBits,
                                       std::uint8_t parity) {
    return active_ ? active_->setDataCharacteristics(wordLength, stopBits, parity) : kInvalidHandle;
}

int AutoDriver::setFlowControl(std::uint16_t flow, std::uint8_t xon, std::uint8_t xoff) {
    return active_ ? active_->setFlowControl(flow, xon, xoff) : kInvalidHandle;
}

int AutoDriver::queueStatus(std::uint32_t& waiting) {
    waiting = 0;
    return active_ ? active_->queueStatus(waiting) : kInvalidHandle;
}

int AutoDriver::read(std::uint8_t* buffer, std::uint32_t count, std::uint32_t& got) {
    // Set before the test so the caller sees 0 bytes when nothing is open.
    got = 0;
    return active_ ? active_->read(buffer, count, got) : kInvalidHandle;
}

int AutoDriver::write(const std::uint8_t* buffer, std::uint32_t count, std::uint32_t& written) {
    written = 0;
    return active_ ? active_->write(buffer, count, written) : kInvalidHandle;
}

int AutoDriver::setLatencyTimer(std::uint8_t ms) {
    return active_ ? active_->setLatencyTimer(ms) : kInvalidHandle;
}

int AutoDriver::setBitMode(std::uint8_t mask, std::uint8_t mode) {
    return active_ ? active_->setBitMode(mask, mode) : kInvalidHandle;
}

int AutoDriver::close() {
    if (!active_) return kInvalidHandle;
    // The device is closed before serial_ lets go of it; active_ is cleared whatever the status,
    // so a second close() gives kInvalidHandle and a new open can follow. usb_ is kept for that.
    const int status = active_->close();
    active_ = nullptr;
    serial_.reset();
    return status;
}

}  // namespace zk
