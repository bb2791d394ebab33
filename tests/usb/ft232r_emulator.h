#pragma once
// An FT232R on an emulated USB bus, at the kernel's usbdevfs boundary: umockdev gives the program
// (a child process started with `childEnvironment()`) a sysfs, udev and /dev/bus/usb node of its
// own, and every usbdevfs ioctl the real libusb-1.0 makes there is answered here, in the test
// process, as the chip would answer it. libftdi1 and libusb run unchanged above it.
//
// The chip answers FTDI's vendor requests (reset and purge, modem control, flow control, baud-rate
// divisor, line properties, modem status, latency timer, bit mode, pins, EEPROM), gives bulk IN
// transfers as 64-byte packets with the two status bytes first, paces the bytes from the device
// behind it at the baud rate set (10 bits a byte), sends only the status bytes when the latency
// timer runs out with nothing to send, and hands bulk OUT bytes to the device behind it.
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace zk::usbtest {

using Clock = std::chrono::steady_clock;

// What sits behind the chip's serial lines (the simulated tester). Called with the chip's lock
// held, from the emulation's threads.
class SerialDevice {
  public:
    virtual ~SerialDevice() = default;
    // Bytes the host wrote to the chip.
    virtual void fromHost(std::string_view bytes, Clock::time_point now) = 0;
    // Bytes the device has sent by `now` and not handed out before.
    virtual std::string toHost(Clock::time_point now) = 0;
    // The chip's bit mode changed (mask, mode), for a device whose reset hangs on a data line.
    virtual void bitMode(std::uint8_t mask, std::uint8_t mode, Clock::time_point now) = 0;
};

struct ChipIdentity {
    std::string description = "ZELKOR-II USB";
    std::string serial = "ZK000001";
    std::string manufacturer = "FTDI";
    std::uint16_t product = 0x6001;
};

// One vendor request as the chip received it.
struct VendorRequest {
    std::uint8_t request = 0;
    std::uint16_t value = 0;
    std::uint16_t index = 0;
    Clock::time_point at;
};

// A fault the chip can be told to show.
enum class Fault {
    None,
    StatusOnly,    // bulk IN brings only the two status bytes; the device's bytes wait
    NoAnswer,      // bulk IN transfers get no packet at all (the host's time-out runs out)
    StallIn,       // the IN endpoint is halted: every IN transfer ends with a stall
    StallOut,      // the OUT endpoint is halted
    WriteTimeout,  // OUT transfers are never taken: they time out
    ShortWrite,    // OUT transfers take only half their bytes
};

class UsbBus;

class Ft232rChip {
  public:
    static constexpr std::uint8_t kSioReset = 0x00;
    static constexpr std::uint8_t kSioModemCtrl = 0x01;
    static constexpr std::uint8_t kSioFlowCtrl = 0x02;
    static constexpr std::uint8_t kSioBaudRate = 0x03;
    static constexpr std::uint8_t kSioData = 0x04;
    static constexpr std::uint8_t kSioLatency = 0x09;
    static constexpr std::uint8_t kSioBitMode = 0x0B;

    ~Ft232rChip();
    Ft232rChip(const Ft232rChip&) = delete;
    Ft232rChip& operator=(const Ft232rChip&) = delete;

    const ChipIdentity& identity() const { return identity_; }
    int bus() const { return bus_; }
    int address() const { return address_; }
    std::string nodePath() const;  // "/dev/bus/usb/001/002"
    std::string sysPath() const;   // "/sys/devices/usb1/1-2"

    // The baud rate the divisor last set means (3 MHz / divisor, FTDI's sub-integer steps).
    double baudRate() const;
    std::vector<VendorRequest> requests() const;
    // How many vendor requests had come when the host first wrote data.
    std::size_t requestsBeforeFirstWrite() const;
    // How often the host opened the device node; whether it holds the chip's interface now.
    int opens() const;
    bool claimed() const;
    // The kernel's serial driver let go of the chip (usbdevfs disconnect).
    bool driverDetached() const;
    // Bytes the host has written, in order.
    std::string written() const;
    // Bytes the chip has handed to the host (without status bytes), in order.
    std::size_t bytesUp() const;
    // How many bulk IN transfers completed, and how many of those brought no data.
    int inTransfers() const;
    int statusOnlyTransfers() const;

    // Status-only and no-answer last until set back to None; the others hit the next transfer.
    void setFault(Fault fault);

  private:
    friend class UsbBus;
    struct Urb;
    struct Glue;

    Ft232rChip(ChipIdentity identity, SerialDevice* device, int bus, int address, bool ttyBound);
    bool attach(void* testbed, const std::string& root);
    void unplugged();
    void pace();

    // usbdevfs, called on umockdev's worker thread.
    bool handleIoctl(void* client);
    void submit(void* client, void* argData);
    void reap(void* client, void* argData);
    void discard(void* client, void* argData);
    bool control(Urb& urb, std::vector<std::uint8_t>& data);
    void vendor(std::uint8_t request, std::uint16_t value, std::uint16_t index,
                std::vector<std::uint8_t>& data, bool in);
    void standard(std::uint8_t request, std::uint16_t value, std::uint16_t length,
                  std::vector<std::uint8_t>& data);
    void complete(std::unique_ptr<Urb> urb);
    void signal();
    void fillIn(Clock::time_point now);
    void bulkOut(Urb& urb);
    double baud() const;

    ChipIdentity identity_;
    SerialDevice* device_;
    int bus_;
    int address_;
    bool ttyBound_;
    std::string fifoPath_;
    int fifo_ = -1;
    void* handler_ = nullptr;  // UMockdevIoctlBase*
    unsigned long handlerSignal_ = 0;

    mutable std::mutex mutex_;
    bool present_ = true;
    bool signalled_ = false;
    Fault fault_ = Fault::None;
    std::uint16_t baudValue_ = 0x4138;  // 9600 after power-up
    std::uint16_t baudIndex_ = 0;
    std::uint8_t latencyMs_ = 16;
    std::uint8_t bitMask_ = 0, bitMode_ = 0;
    std::vector<VendorRequest> requests_;
    int opens_ = 0;
    bool claimed_ = false;
    bool detached_ = false;
    std::string written_;
    std::size_t requestsAtFirstWrite_ = 0;
    std::size_t bytesUp_ = 0;
    int inTransfers_ = 0, statusOnly_ = 0;

    // The chip's receive side: bytes from the device on the wire (not yet at the chip), bytes in
    // the chip's buffer, when the last packet went up.
    std::string wire_;
    double wireCredit_ = 0;  // bytes the wire may deliver by now
    Clock::time_point paced_;
    std::string buffer_;
    Clock::time_point lastPacket_;
    std::deque<std::unique_ptr<Urb>> pendingIn_;
    std::deque<std::unique_ptr<Urb>> completed_;
    std::vector<std::unique_ptr<Urb>> pendingOut_;  // taken by no one (a write time-out)

    std::thread pacer_;
    bool running_ = true;
};

// The emulated bus: a umockdev testbed with its own sysfs and /dev. Not copyable; one per test.
class UsbBus {
  public:
    UsbBus();
    ~UsbBus();
    UsbBus(const UsbBus&) = delete;
    UsbBus& operator=(const UsbBus&) = delete;

    // Empty when the emulation can run here; else why not.
    std::string unavailable() const { return unavailable_; }
    std::string root() const { return root_; }
    // LD_PRELOAD and UMOCKDEV_DIR for the program under test.
    std::vector<std::string> childEnvironment() const;

    // Plugs in a chip (the next free address on bus 1). With `ttyBound` the kernel's serial
    // driver holds it (a /dev/ttyUSB0 below its interface) until the host detaches it.
    Ft232rChip& plug(ChipIdentity identity, SerialDevice* device, bool ttyBound = false);
    // Pulls the cable: the node and sysfs entry go, a udev "remove" event goes out, transfers in
    // flight end with "no device" and every later call fails.
    void unplug(Ft232rChip& chip);
    // Sets the device node's owner and mode (who may open it).
    void setNodeAccess(const Ft232rChip& chip, unsigned mode, int uid = 0, int gid = 0);

  private:
    void* testbed_ = nullptr;  // UMockdevTestbed*
    std::string root_;
    std::string unavailable_;
    int nextAddress_ = 2;
    std::vector<std::unique_ptr<Ft232rChip>> chips_;
};

}  // namespace zk::usbtest
