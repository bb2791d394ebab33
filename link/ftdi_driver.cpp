#include "link/ftdi_driver.h"

#include <ftdi.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>

namespace zk {
namespace {

constexpr int kStringSize = 128;
constexpr int kReaderUsbTimeoutMs = 100;  // how long close waits for the reader at most
constexpr int kChunk = 4096;

struct ContextDeleter {
    void operator()(ftdi_context* context) const { ftdi_free(context); }
};
using Context = std::unique_ptr<ftdi_context, ContextDeleter>;

struct ListDeleter {
    void operator()(ftdi_device_list* list) const { ftdi_list_free2(list); }
};
using DeviceList = std::unique_ptr<ftdi_device_list, ListDeleter>;

// Every FTDI device on the bus (vendor and product 0 select libftdi's list of known ids).
DeviceList findAll(ftdi_context* context, int& result) {
    ftdi_device_list* list = nullptr;
    result = ftdi_usb_find_all(context, &list, 0, 0);
    return DeviceList(list);
}

// Reads description and serial; fails when the device cannot be opened (no access rights).
bool readStrings(ftdi_context* context, libusb_device* device, std::string& description,
                 std::string& serial) {
    char text[kStringSize] = {};
    char number[kStringSize] = {};
    if (ftdi_usb_get_strings(context, device, nullptr, 0, text, kStringSize, number, kStringSize) <
        0) {
        return false;
    }
    description.assign(text, strnlen(text, kStringSize));
    serial.assign(number, strnlen(number, kStringSize));
    return true;
}

}  // namespace

FtdiDriver::FtdiDriver() = default;

FtdiDriver::~FtdiDriver() {
    close();
}

int FtdiDriver::listDevices() {
    listed_.clear();
    Context context(ftdi_new());
    if (!context) return kInsufficientResources;
    int found = 0;
    DeviceList list = findAll(context.get(), found);
    if (found < 0) return kIoError;  // no USB access at all
    for (ftdi_device_list* node = list.get(); node; node = node->next) {
        Listed entry;
        if (!readStrings(context.get(), node->dev, entry.description, entry.serial)) continue;
        listed_.push_back(std::move(entry));
    }
    return kOk;
}

int FtdiDriver::deviceCount(std::uint32_t& count) {
    const int status = listDevices();
    count = static_cast<std::uint32_t>(listed_.size());
    return status;
}

int FtdiDriver::description(std::uint32_t index, std::string& text) {
    if (index >= listed_.size()) return kDeviceNotFound;
    text = listed_[index].description;
    return kOk;
}

int FtdiDriver::serialNumber(std::uint32_t index, std::string& text) {
    if (index >= listed_.size()) return kDeviceNotFound;
    text = listed_[index].serial;
    return kOk;
}

// A matching device that cannot be opened (no access rights to the USB device) fails with
// "not opened"; no matching device at all with "not found". A device whose strings cannot be read
// (another FTDI cable without access rights) is not known to match: it leaves "not found".
int FtdiDriver::openByDescription(const std::string& wanted) {
    if (handle_) return kDeviceNotOpened;
    Context context(ftdi_new());
    if (!context) return kInsufficientResources;
    int found = 0;
    DeviceList list = findAll(context.get(), found);
    if (found < 0) return kDeviceNotFound;
    for (ftdi_device_list* node = list.get(); node; node = node->next) {
        std::string description, serial;
        if (!readStrings(context.get(), node->dev, description, serial)) continue;
        if (description != wanted) continue;
        if (ftdi_usb_open_dev(context.get(), node->dev) < 0) return kDeviceNotOpened;
        context->usb_read_timeout = kReaderUsbTimeoutMs;
        handle_ = context.release();
        gone_ = false;
        received_.clear();
        running_ = true;
        reader_ = std::thread([this] { readLoop(); });
        return kOk;
    }
    return kDeviceNotFound;
}

void FtdiDriver::readLoop() {
    std::uint8_t chunk[kChunk];
    while (running_) {
        const int n = ftdi_read_data(handle_, chunk, kChunk);
        if (n < 0) {
            gone_ = true;
            return;
        }
        if (n == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        std::lock_guard lock(receivedMutex_);
        const std::size_t room = kReceiveCap - std::min(kReceiveCap, received_.size());
        const std::size_t keep = std::min(room, static_cast<std::size_t>(n));
        received_.insert(received_.end(), chunk, chunk + keep);
    }
}

int FtdiDriver::checked(int ftdiResult) {
    if (!handle_) return kInvalidHandle;
    return ftdiResult < 0 ? kIoError : kOk;
}

int FtdiDriver::reset() {
    return handle_ ? checked(ftdi_usb_reset(handle_)) : kInvalidHandle;
}

// The write time-out is the chip's; reads never wait, as the reader thread has the bytes.
int FtdiDriver::setTimeouts(std::uint32_t, std::uint32_t writeMs) {
    if (!handle_) return kInvalidHandle;
    handle_->usb_write_timeout = static_cast<int>(std::max<std::uint32_t>(writeMs, 1));
    return kOk;
}

int FtdiDriver::setBaudRate(std::uint32_t baud) {
    if (!handle_) return kInvalidHandle;
    if (baud == 0 || baud > 12000000) return kInvalidParameter;
    return checked(ftdi_set_baudrate(handle_, static_cast<int>(baud)));
}

int FtdiDriver::setDataCharacteristics(std::uint8_t wordLength, std::uint8_t stopBits,
                                       std::uint8_t parity) {
    if (!handle_) return kInvalidHandle;
    if ((wordLength != 7 && wordLength != 8) || stopBits > 2 || parity > 4) {
        return kInvalidParameter;
    }
    static const ftdi_stopbits_type kStops[] = {STOP_BIT_1, STOP_BIT_15, STOP_BIT_2};
    static const ftdi_parity_type kParities[] = {NONE, ODD, EVEN, MARK, SPACE};
    return checked(ftdi_set_line_property(handle_, wordLength == 7 ? BITS_7 : BITS_8,
                                          kStops[stopBits], kParities[parity]));
}

int FtdiDriver::setFlowControl(std::uint16_t flow, std::uint8_t, std::uint8_t) {
    if (!handle_) return kInvalidHandle;
    switch (flow) {
        case 0x0000:
            return checked(ftdi_setflowctrl(handle_, SIO_DISABLE_FLOW_CTRL));
        case 0x0100:
            return checked(ftdi_setflowctrl(handle_, SIO_RTS_CTS_HS));
        case 0x0200:
            return checked(ftdi_setflowctrl(handle_, SIO_DTR_DSR_HS));
        case 0x0400:
            return checked(ftdi_setflowctrl(handle_, SIO_XON_XOFF_HS));
        default:
            return kInvalidParameter;
    }
}

int FtdiDriver::queueStatus(std::uint32_t& waiting) {
    waiting = 0;
    if (!handle_) return kInvalidHandle;
    if (gone_) return kIoError;
    std::lock_guard lock(receivedMutex_);
    waiting = static_cast<std::uint32_t>(received_.size());
    return kOk;
}

int FtdiDriver::read(std::uint8_t* buffer, std::uint32_t count, std::uint32_t& got) {
    got = 0;
    if (!handle_) return kInvalidHandle;
    std::lock_guard lock(receivedMutex_);
    const std::size_t n = std::min<std::size_t>(count, received_.size());
    std::copy_n(received_.begin(), n, buffer);
    received_.erase(received_.begin(), received_.begin() + static_cast<std::ptrdiff_t>(n));
    got = static_cast<std::uint32_t>(n);
    return kOk;
}

int FtdiDriver::write(const std::uint8_t* buffer, std::uint32_t count, std::uint32_t& written) {
    written = 0;
    if (!handle_) return kInvalidHandle;
    if (gone_) return kIoError;
    const int n = ftdi_write_data(handle_, buffer, static_cast<int>(count));
    if (n < 0) {
        gone_ = true;
        return kIoError;
    }
    written = static_cast<std::uint32_t>(n);
    return kOk;
}

int FtdiDriver::setLatencyTimer(std::uint8_t ms) {
    if (!handle_) return kInvalidHandle;
    if (ms == 0) return kInvalidParameter;
    return checked(ftdi_set_latency_timer(handle_, ms));
}

int FtdiDriver::setBitMode(std::uint8_t mask, std::uint8_t mode) {
    return handle_ ? checked(ftdi_set_bitmode(handle_, mask, mode)) : kInvalidHandle;
}

int FtdiDriver::close() {
    if (!handle_) return kInvalidHandle;
    running_ = false;
    if (reader_.joinable()) reader_.join();
    ftdi_usb_close(handle_);
    ftdi_free(handle_);
    handle_ = nullptr;
    std::lock_guard lock(receivedMutex_);
    received_.clear();
    return kOk;
}

}  // namespace zk
