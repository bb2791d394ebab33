#include "link/ftdi_driver.h"

#include <ftdi.h>
#include <libusb.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>

namespace zk {
namespace {

constexpr int kStringSize = 128;
// Longest a read holds the device when the chip sends nothing at all; it answers every latency
// period (below), so this only runs out on a chip that is slow to answer (a busy bus).
constexpr int kReaderUsbTimeoutMs = 500;
// The chip sends what it has at the latest this long after its last packet. Set on every open:
// the chip keeps the value another program (or an interrupted firmware update) left behind.
constexpr unsigned char kLatencyMs = 16;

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

// The open device through libftdi1; owns the context and closes it when released.
class LibFtdiPort : public FtdiPort {
  public:
    explicit LibFtdiPort(ftdi_context* context) : context_(context) {}
    ~LibFtdiPort() override { ftdi_usb_close(context_.get()); }

    // libftdi1 reports a read that timed out as a failure: the chip was slow, not gone.
    int readData(std::uint8_t* buffer, int size) override {
        const int n = ftdi_read_data(context_.get(), buffer, size);
        return n == LIBUSB_ERROR_TIMEOUT ? 0 : n;
    }
    int writeData(const std::uint8_t* buffer, int size) override {
        return ftdi_write_data(context_.get(), buffer, size);
    }
    int usbReset() override { return ftdi_usb_reset(context_.get()); }
    int setBaudrate(int baud) override { return ftdi_set_baudrate(context_.get(), baud); }
    int setLineProperty(int wordLength, int stopBits, int parity) override {
        static const ftdi_stopbits_type kStops[] = {STOP_BIT_1, STOP_BIT_15, STOP_BIT_2};
        static const ftdi_parity_type kParities[] = {NONE, ODD, EVEN, MARK, SPACE};
        return ftdi_set_line_property(context_.get(), wordLength == 7 ? BITS_7 : BITS_8,
                                      kStops[stopBits], kParities[parity]);
    }
    int setFlowControl(int kind) override {
        static const int kFlows[] = {SIO_DISABLE_FLOW_CTRL, SIO_RTS_CTS_HS, SIO_DTR_DSR_HS,
                                     SIO_XON_XOFF_HS};
        return ftdi_setflowctrl(context_.get(), kFlows[kind]);
    }
    int setLatencyTimer(std::uint8_t ms) override {
        return ftdi_set_latency_timer(context_.get(), ms);
    }
    int setBitmode(std::uint8_t mask, std::uint8_t mode) override {
        return ftdi_set_bitmode(context_.get(), mask, mode);
    }
    void setWriteTimeout(int ms) override { context_->usb_write_timeout = ms; }

  private:
    Context context_;
};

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
    if (link_) return kDeviceNotOpened;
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
        ftdi_set_latency_timer(context.get(), kLatencyMs);
        list.reset();
        link_ = std::make_unique<FtdiLink>(std::make_unique<LibFtdiPort>(context.release()));
        return kOk;
    }
    return kDeviceNotFound;
}

template <class Call>
int FtdiDriver::control(Call&& call) {
    if (!link_) return kInvalidHandle;
    return link_->control(std::forward<Call>(call)) < 0 ? kIoError : kOk;
}

int FtdiDriver::reset() {
    return control([](FtdiPort& port) { return port.usbReset(); });
}

// The write time-out is the chip's; reads never wait, as the reader thread has the bytes.
int FtdiDriver::setTimeouts(std::uint32_t, std::uint32_t writeMs) {
    const int ms = static_cast<int>(std::clamp<std::uint32_t>(writeMs, 1, 600000));
    return control([ms](FtdiPort& port) {
        port.setWriteTimeout(ms);
        return 0;
    });
}

int FtdiDriver::setBaudRate(std::uint32_t baud) {
    if (!link_) return kInvalidHandle;
    if (baud == 0 || baud > 12000000) return kInvalidParameter;
    return control([baud](FtdiPort& port) { return port.setBaudrate(static_cast<int>(baud)); });
}

int FtdiDriver::setDataCharacteristics(std::uint8_t wordLength, std::uint8_t stopBits,
                                       std::uint8_t parity) {
    if (!link_) return kInvalidHandle;
    if ((wordLength != 7 && wordLength != 8) || stopBits > 2 || parity > 4) {
        return kInvalidParameter;
    }
    return control(
        [=](FtdiPort& port) { return port.setLineProperty(wordLength, stopBits, parity); });
}

int FtdiDriver::setFlowControl(std::uint16_t flow, std::uint8_t, std::uint8_t) {
    if (!link_) return kInvalidHandle;
    int kind = 0;
    switch (flow) {
        case 0x0000:
            kind = 0;
            break;
        case 0x0100:
            kind = 1;
            break;
        case 0x0200:
            kind = 2;
            break;
        case 0x0400:
            kind = 3;
            break;
        default:
            return kInvalidParameter;
    }
    return control([kind](FtdiPort& port) { return port.setFlowControl(kind); });
}

int FtdiDriver::queueStatus(std::uint32_t& waiting) {
    waiting = 0;
    if (!link_) return kInvalidHandle;
    if (link_->gone()) return kIoError;
    waiting = static_cast<std::uint32_t>(link_->waiting());
    return kOk;
}

int FtdiDriver::read(std::uint8_t* buffer, std::uint32_t count, std::uint32_t& got) {
    got = 0;
    if (!link_) return kInvalidHandle;
    got = static_cast<std::uint32_t>(link_->take(buffer, count));
    return kOk;
}

int FtdiDriver::write(const std::uint8_t* buffer, std::uint32_t count, std::uint32_t& written) {
    written = 0;
    if (!link_) return kInvalidHandle;
    if (link_->gone()) return kIoError;
    const int n = link_->write(buffer, static_cast<int>(count));
    if (n < 0) return kIoError;
    written = static_cast<std::uint32_t>(n);
    return kOk;
}

int FtdiDriver::setLatencyTimer(std::uint8_t ms) {
    if (!link_) return kInvalidHandle;
    if (ms == 0) return kInvalidParameter;
    return control([ms](FtdiPort& port) { return port.setLatencyTimer(ms); });
}

int FtdiDriver::setBitMode(std::uint8_t mask, std::uint8_t mode) {
    return control([=](FtdiPort& port) { return port.setBitmode(mask, mode); });
}

int FtdiDriver::close() {
    if (!link_) return kInvalidHandle;
    link_.reset();
    return kOk;
}

}  // namespace zk
