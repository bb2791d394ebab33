#include "link/serial_driver.h"

#include <poll.h>

#include <QFileInfo>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <utility>

namespace zk {

SerialDriver::SerialDriver(QString path, std::string description)
    : path_(std::move(path)), description_(std::move(description)) {}

SerialDriver::~SerialDriver() {
    close();
}

bool SerialDriver::present() const {
    return QFileInfo::exists(path_);
}

bool SerialDriver::isOpen() const {
    return port_ && port_->isOpen();
}

int SerialDriver::openStatus() const {
    return isOpen() ? kOk : kInvalidHandle;
}

int SerialDriver::deviceCount(std::uint32_t& count) {
    count = present() ? 1 : 0;
    return kOk;
}

int SerialDriver::description(std::uint32_t index, std::string& text) {
    if (index != 0 || !present()) return kDeviceNotFound;
    text = description_;
    return kOk;
}

int SerialDriver::serialNumber(std::uint32_t index, std::string& text) {
    if (index != 0 || !present()) return kDeviceNotFound;
    const QString usbSerial = QSerialPortInfo(QFileInfo(path_).canonicalFilePath()).serialNumber();
    text = (usbSerial.isEmpty() ? QFileInfo(path_).fileName() : usbSerial).toStdString();
    return kOk;
}

// Opening again after a loss closes the old port first, so a port that came back is used anew.
// The errors Qt reports on the way are not taken as a loss: Qt reports a read error also for a
// read that found nothing (the window's event loop and a direct read both answering one readiness
// of the port). Whether the port is gone is asked of the port itself (hungUp, present).
int SerialDriver::openByDescription(const std::string& description) {
    if (description != description_ || !present()) return kDeviceNotFound;
    close();
    port_ = std::make_unique<QSerialPort>();
    port_->setPortName(path_);
    failed_ = false;
    if (!port_->open(QIODevice::ReadWrite)) {
        port_.reset();
        return kDeviceNotOpened;
    }
    failed_ = false;
    setBaudRate(500000);
    setDataCharacteristics(8, 0, 0);
    setFlowControl(0, 0x11, 0x13);
    return kOk;
}

int SerialDriver::reset() {
    return openStatus();
}

int SerialDriver::setTimeouts(std::uint32_t, std::uint32_t) {
    return openStatus();
}

// A pseudo-terminal may refuse the rate: that is not an error here.
int SerialDriver::setBaudRate(std::uint32_t baud) {
    if (!isOpen()) return kInvalidHandle;
    port_->setBaudRate(static_cast<qint32>(baud));
    return kOk;
}

int SerialDriver::setDataCharacteristics(std::uint8_t wordLength, std::uint8_t stopBits,
                                         std::uint8_t parity) {
    if (!isOpen()) return kInvalidHandle;
    if (wordLength < 5 || wordLength > 8 || stopBits > 2 || parity > 4) return kInvalidParameter;
    static const QSerialPort::StopBits kStops[] = {
        QSerialPort::OneStop, QSerialPort::OneAndHalfStop, QSerialPort::TwoStop};
    static const QSerialPort::Parity kParities[] = {
        QSerialPort::NoParity, QSerialPort::OddParity, QSerialPort::EvenParity,
        QSerialPort::MarkParity, QSerialPort::SpaceParity};
    port_->setDataBits(static_cast<QSerialPort::DataBits>(wordLength));
    port_->setStopBits(kStops[stopBits]);
    port_->setParity(kParities[parity]);
    return kOk;
}

int SerialDriver::setFlowControl(std::uint16_t flow, std::uint8_t, std::uint8_t) {
    if (!isOpen()) return kInvalidHandle;
    switch (flow) {
        case 0x0000:
            port_->setFlowControl(QSerialPort::NoFlowControl);
            return kOk;
        case 0x0100:
            port_->setFlowControl(QSerialPort::HardwareControl);
            return kOk;
        case 0x0400:
            port_->setFlowControl(QSerialPort::SoftwareControl);
            return kOk;
        default:
            return kInvalidParameter;
    }
}

// The far side hung up (a pseudo-terminal whose master closed, a USB adapter pulled out): seen
// without the event loop.
bool SerialDriver::hungUp() const {
    pollfd fd{static_cast<int>(port_->handle()), POLLIN, 0};
    if (::poll(&fd, 1, 0) < 0) return true;
    return (fd.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

// A port once found gone stays failed until it is opened again.
bool SerialDriver::gone() {
    if (!failed_ && (!present() || hungUp())) failed_ = true;
    return failed_;
}

int SerialDriver::queueStatus(std::uint32_t& waiting) {
    waiting = 0;
    if (!isOpen()) return kInvalidHandle;
    if (gone()) return kIoError;
    port_->waitForReadyRead(0);  // takes in what the kernel holds, even without an event loop
    port_->clearError();         // "nothing to read" is no error here
    waiting = static_cast<std::uint32_t>(port_->bytesAvailable());
    return kOk;
}

int SerialDriver::read(std::uint8_t* buffer, std::uint32_t count, std::uint32_t& got) {
    got = 0;
    if (!isOpen()) return kInvalidHandle;
    const qint64 n = port_->read(reinterpret_cast<char*>(buffer), count);
    if (n < 0) return kIoError;
    got = static_cast<std::uint32_t>(n);
    return kOk;
}

int SerialDriver::write(const std::uint8_t* buffer, std::uint32_t count, std::uint32_t& written) {
    written = 0;
    if (!isOpen()) return kInvalidHandle;
    if (gone()) return kIoError;
    const qint64 n = port_->write(reinterpret_cast<const char*>(buffer), count);
    if (n < 0) return kIoError;
    port_->flush();
    written = static_cast<std::uint32_t>(n);
    return kOk;
}

int SerialDriver::setLatencyTimer(std::uint8_t) {
    return openStatus();
}

// A serial port has no bit-bang mode.
int SerialDriver::setBitMode(std::uint8_t, std::uint8_t) {
    return isOpen() ? kInvalidParameter : kInvalidHandle;
}

int SerialDriver::close() {
    if (!port_) return kInvalidHandle;
    port_->close();
    port_.reset();
    return kOk;
}

}  // namespace zk
