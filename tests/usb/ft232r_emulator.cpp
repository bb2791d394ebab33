/*
 * Plays an FT232R serial chip to a program running under a umockdev testbed. The program's
 * usbdevfs calls arrive in handleIoctl, which answers the plain ones and passes transfers to
 * submit, reap and discard. Control and most OUT transfers complete on submission, while IN
 * transfers wait until the pacer thread has bytes for them or the latency timer runs out.
 * Completed transfers queue up for reaping, and a FIFO in place of the device node tells the
 * polling program whether there are any. One mutex guards the chip's state against the pacer, the
 * ioctl handler and the test's getters.
 */
#include "tests/usb/ft232r_emulator.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <glob.h>
#include <linux/ioctl.h>
#include <linux/usbdevice_fs.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <umockdev.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace zk::usbtest {
namespace {

constexpr int kPacket = 64;                  // the FT232R's bulk packet size
constexpr int kPayload = 62;                 // data bytes after the two status bytes
constexpr std::uint8_t kModemStatus = 0x31;  // CTS and DSR set, low nibble 1 as the chip sends
constexpr std::uint8_t kLineStatus = 0x60;   // transmitter empty
constexpr std::uint8_t kEndpointIn = 0x81;
constexpr std::uint8_t kEndpointOut = 0x02;

std::string hex(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    char two[3];
    for (std::uint8_t b : bytes) {
        std::snprintf(two, sizeof two, "%02X", b);
        out += two;
    }
    return out;
}

// USB sends 16-bit values low byte first: 0x0403 becomes 03 04.
void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Used for the sysfs record as well as for GET_DESCRIPTOR, so both show the same device. The first
// byte is the total length, 18, and must follow any change of the fields.
std::vector<std::uint8_t> deviceDescriptor(const ChipIdentity& id) {
    std::vector<std::uint8_t> d{18, 1};
    put16(d, 0x0200);                          // USB 2.0
    d.insert(d.end(), {0x00, 0x00, 0x00, 8});  // class, subclass, protocol, EP0 packet
    put16(d, 0x0403);
    put16(d, id.product);
    put16(d, 0x0600);                 // bcdDevice of an FT232R
    d.insert(d.end(), {1, 2, 3, 1});  // strings, one configuration
    return d;
}

std::vector<std::uint8_t> configDescriptor() {
    // 32 is the length of all four descriptors together (9 + 9 + 7 + 7), low byte first; a host
    // reads that many bytes, so it changes with them.
    std::vector<std::uint8_t> d{9, 2, 32, 0, 1, 1, 0, 0xA0, 45};
    d.insert(d.end(), {9, 4, 0, 0, 2, 0xFF, 0xFF, 0xFF, 2});
    d.insert(d.end(), {7, 5, kEndpointIn, 2, kPacket, 0, 0});
    d.insert(d.end(), {7, 5, kEndpointOut, 2, kPacket, 0, 0});
    return d;
}

// Each byte becomes one 16-bit unit, so the text has to be ASCII or Latin-1. "AB" gives 06 03 41
// 00 42 00. The length must fit in one byte, which allows 126 characters.
std::vector<std::uint8_t> stringDescriptor(const std::string& text) {
    std::vector<std::uint8_t> d{static_cast<std::uint8_t>(2 + 2 * text.size()), 3};
    for (unsigned char c : text) put16(d, c);
    return d;
}

// The sub-integer steps of the divisor: the three code bits give eighths.
constexpr int kEighths[8] = {0, 4, 2, 1, 3, 5, 6, 7};

// MurmurHash2 of a udev property value, as udev monitors filter on it (seed: the length).
std::uint32_t murmur2(const std::string& text) {
    const std::uint32_t m = 0x5bd1e995;
    std::uint32_t h = static_cast<std::uint32_t>(text.size());
    std::size_t i = 0;
    // Whole 4-byte words first. "usb" has none and goes through the tail alone; "usb_device" has
    // two words and a tail of two bytes.
    for (; i + 4 <= text.size(); i += 4) {
        std::uint32_t k;
        std::memcpy(&k, text.data() + i, 4);
        k *= m;
        k ^= k >> 24;
        k *= m;
        h = h * m ^ k;
    }
    const auto* tail = reinterpret_cast<const unsigned char*>(text.data() + i);
    switch (text.size() - i) {
        case 3:
            h ^= static_cast<std::uint32_t>(tail[2]) << 16;
            [[fallthrough]];
        case 2:
            h ^= static_cast<std::uint32_t>(tail[1]) << 8;
            [[fallthrough]];
        case 1:
            h ^= tail[0];
            h *= m;
    }
    h ^= h >> 13;
    h *= m;
    h ^= h >> 15;
    return h;
}

// A udev event to every monitor a program under the testbed opened ($UMOCKDEV_DIR/event*): the
// kernel's add or remove of the USB device, as udevd passes it on.
void sendUevent(const std::string& root, const std::string& action, const std::string& devpath,
                const std::string& devname) {
    // Shared by all chips of the process, so the numbers keep rising from one event to the next.
    static unsigned long sequence = 1;
    std::string properties;
    for (const std::string& p :
         {"ACTION=" + action, "DEVPATH=" + devpath, std::string("SUBSYSTEM=usb"),
          "SEQNUM=" + std::to_string(sequence++), "DEVNAME=" + devname,
          std::string("DEVTYPE=usb_device")}) {
        properties += p;
        // Every property ends in a NUL, the last one too, and the length in the header counts
        // them.
        properties.push_back('\0');
    }
    // The binary layout libudev reads from a monitor socket: 8 bytes of prefix and eight 32-bit
    // fields, 40 bytes without padding. The magic and the hashes are in network byte order, sizes
    // and offsets in the host's.
    struct Header {
        char prefix[8] = "libudev";
        std::uint32_t magic = htonl(0xfeedcafe);
        std::uint32_t headerSize = sizeof(Header);
        std::uint32_t propertiesOffset = sizeof(Header);
        std::uint32_t propertiesLength = 0;
        std::uint32_t subsystemHash = htonl(murmur2("usb"));
        std::uint32_t devtypeHash = htonl(murmur2("usb_device"));
        std::uint32_t bloomHigh = 0;
        std::uint32_t bloomLow = 0;
    } header;
    header.propertiesLength = static_cast<std::uint32_t>(properties.size());
    // Header and properties leave as one message; a monitor expects both in a single datagram, the
    // properties starting right at propertiesOffset.
    iovec parts[2] = {{&header, sizeof header}, {properties.data(), properties.size()}};
    glob_t found{};
    if (::glob((root + "/event[0-9]*").c_str(), GLOB_NOSORT, nullptr, &found) == 0) {
        for (std::size_t i = 0; i < found.gl_pathc; ++i) {
            // Non-blocking, so a monitor that does not read its socket cannot hang the test. A
            // socket nobody listens on any more fails in connect and is passed over.
            const int fd = ::socket(AF_UNIX, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            if (fd < 0) continue;
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::snprintf(address.sun_path, sizeof address.sun_path, "%s", found.gl_pathv[i]);
            if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
                msghdr message{};
                message.msg_iov = parts;
                message.msg_iovlen = 2;
                (void)::sendmsg(fd, &message, 0);
            }
            ::close(fd);
        }
    }
    ::globfree(&found);
}

}  // namespace

// One transfer from submission to reaping. It is owned by one list at a time (pending, then
// completed) and holds references to the client's memory, which its destructor gives back.
// `status` is 0 or a negative errno, as usbdevfs reports it.
struct Ft232rChip::Urb {
    UMockdevIoctlData* urb = nullptr;  // the client's struct usbdevfs_urb (resolved)
    UMockdevIoctlData* buffer = nullptr;
    std::uint8_t type = 0;
    std::uint8_t endpoint = 0;
    int length = 0;
    int status = 0;
    int actual = 0;
    std::vector<std::uint8_t> data;  // IN: what goes back into the client's buffer
    ~Urb() {
        if (buffer) g_object_unref(buffer);
        if (urb) g_object_unref(urb);
    }
};

// Plain functions for GObject's C signals, with the chip passed as user data. Being nested, they
// can reach its private members.
struct Ft232rChip::Glue {
    static gboolean ioctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer self) {
        return static_cast<Ft232rChip*>(self)->handleIoctl(client);
    }
    static void connected(UMockdevIoctlBase*, UMockdevIoctlClient*, gpointer self) {
        auto* chip = static_cast<Ft232rChip*>(self);
        std::lock_guard lock(chip->mutex_);
        ++chip->opens_;
    }
};

Ft232rChip::Ft232rChip(ChipIdentity identity, SerialDevice* device, int bus, int address,
                       bool ttyBound)
    : identity_(std::move(identity)),
      device_(device),
      bus_(bus),
      address_(address),
      ttyBound_(ttyBound) {
    // Both start at the present; otherwise the first fillIn would count all the time since the
    // clock's epoch as time on the wire and as latency.
    paced_ = lastPacket_ = Clock::now();
}

Ft232rChip::~Ft232rChip() {
    {
        // The lock is released before the join: the pacer needs it to see running_ and would
        // otherwise wait forever.
        std::lock_guard lock(mutex_);
        running_ = false;
    }
    if (pacer_.joinable()) pacer_.join();
    // The testbed keeps the handler: no call may reach this chip any more.
    if (handler_) {
        g_signal_handlers_disconnect_by_data(handler_, this);
        g_object_unref(static_cast<UMockdevIoctlBase*>(handler_));
    }
    if (fifo_ >= 0) ::close(fifo_);
}

std::string Ft232rChip::nodePath() const {
    // The path as the client sees it, such as /dev/bus/usb/001/005; on disk it lies below the
    // testbed's root.
    char path[64];
    std::snprintf(path, sizeof path, "/dev/bus/usb/%03d/%03d", bus_, address_);
    return path;
}

std::string Ft232rChip::sysPath() const {
    return "/sys/devices/usb" + std::to_string(bus_) + "/" + std::to_string(bus_) + "-" +
           std::to_string(address_);
}

// The order counts: ioctl handler, device record, FIFO, pacer, and the "add" event last, so that a
// program reacting to the event finds everything in place. On an early false the pacer has not
// been started, and the destructor still releases what was set up.
bool Ft232rChip::attach(void* testbedPointer, const std::string& root) {
    auto* testbed = static_cast<UMockdevTestbed*>(testbedPointer);
    auto* handler = umockdev_ioctl_base_new();
    handler_ = handler;
    g_signal_connect(handler, "handle-ioctl", G_CALLBACK(Glue::ioctl), this);
    g_signal_connect(handler, "client-connected", G_CALLBACK(Glue::connected), this);
    GError* error = nullptr;
    if (!umockdev_testbed_attach_ioctl(testbed, nodePath().c_str(), handler, &error)) {
        if (error) g_error_free(error);
        return false;
    }
    // usbdevfs calls go through this socket: a program run as another user must connect to it.
    ::chmod((root + "/ioctl" + nodePath()).c_str(), 0666);
    ::chmod((root + "/ioctl/_default").c_str(), 0666);
    // Leaves the device's own name, such as "1-5". The prefix is measured with "usb1", so it holds
    // for bus numbers of one digit.
    const std::string name = sysPath().substr(std::strlen("/sys/devices/usb1/"));
    char numbers[32];
    std::snprintf(numbers, sizeof numbers, "%03d/%03d", bus_, address_);
    // Record paths start at /devices, so the four characters of "/sys" are cut off.
    std::string record = "P: " + sysPath().substr(4) + "\nN: bus/usb/" + numbers +
                         "\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\nE: DRIVER=usb\n";
    char ids[256];
    std::snprintf(ids, sizeof ids,
                  "E: BUSNUM=%03d\nE: DEVNUM=%03d\nE: DEVNAME=/dev/bus/usb/%s\n"
                  "E: ID_VENDOR_ID=0403\nE: ID_MODEL_ID=%04x\n",
                  bus_, address_, numbers, identity_.product);
    record += ids;
    // Each value ends in an escaped newline, as sysfs attributes do, and then the real one that
    // ends the record's line.
    std::snprintf(ids, sizeof ids,
                  "A: idVendor=0403\\n\nA: idProduct=%04x\\n\nA: bcdDevice=0600\\n\n"
                  "A: busnum=%d\\n\nA: devnum=%d\\n\nA: speed=12\\n\n",
                  identity_.product, bus_, address_);
    record += ids;
    record += "A: bConfigurationValue=1\\n\nA: bNumInterfaces= 1\\n\n";
    record += "A: manufacturer=" + identity_.manufacturer + "\\n\n";
    record += "A: product=" + identity_.description + "\\n\n";
    record += "A: serial=" + identity_.serial + "\\n\n";
    std::vector<std::uint8_t> descriptors = deviceDescriptor(identity_);
    const std::vector<std::uint8_t> config = configDescriptor();
    descriptors.insert(descriptors.end(), config.begin(), config.end());
    // The binary "descriptors" attribute in hex: device descriptor first, configuration right
    // behind it, in the order the kernel shows them.
    record += "H: descriptors=" + hex(descriptors) + "\n";
    // A bound kernel driver appears as further devices, each below the one before: the interface,
    // the usb-serial port and its tty. GETDRIVER has to agree with this until the driver is
    // detached.
    if (ttyBound_) {
        const std::string iface = sysPath().substr(4) + "/" + name + ":1.0";
        record += "\nP: " + iface +
                  "\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_interface\nE: DRIVER=ftdi_sio\n"
                  "A: bInterfaceNumber=00\\n\n";
        record += "\nP: " + iface + "/ttyUSB0\nE: SUBSYSTEM=usb-serial\nE: DRIVER=ftdi_sio\n";
        record += "\nP: " + iface +
                  "/ttyUSB0/tty/ttyUSB0\nN: ttyUSB0\nE: SUBSYSTEM=tty\nE: DEVNAME=/dev/ttyUSB0\n";
    }
    if (!umockdev_testbed_add_from_string(testbed, record.c_str(), &error)) {
        if (error) g_error_free(error);
        return false;
    }
    // umockdev makes the node a plain file, on which poll() is always ready and libusb would
    // spin. A FIFO kept full is not writable, so libusb sleeps until a transfer has completed
    // (usbdevfs says so with POLLOUT) and the FIFO is emptied.
    fifoPath_ = root + nodePath();
    ::unlink(fifoPath_.c_str());
    if (::mkfifo(fifoPath_.c_str(), 0666) != 0) return false;
    ::chmod(fifoPath_.c_str(), 0666);
    // Opened for both directions, so the open does not wait for a partner and signal() can fill
    // and empty the FIFO through the same descriptor.
    fifo_ = ::open(fifoPath_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fifo_ < 0) return false;
    {
        std::lock_guard lock(mutex_);
        // Pretends the FIFO is in the "ready" state. No transfer has completed yet, so signal()
        // sees a change and fills it; with false it would return at once and leave the FIFO
        // writable.
        signalled_ = true;
        signal();
    }
    pacer_ = std::thread([this] { pace(); });
    sendUevent(root, "add", sysPath().substr(4), nodePath());
    return true;
}

// Everything still waiting completes with -ENODEV and can be reaped afterwards. Transfers that had
// completed before keep their own result.
void Ft232rChip::unplugged() {
    std::lock_guard lock(mutex_);
    present_ = false;
    for (auto& urb : pendingIn_) {
        urb->status = -ENODEV;
        complete(std::move(urb));
    }
    // Moving the transfers out has left null pointers in the list.
    pendingIn_.clear();
    for (auto& urb : pendingOut_) {
        urb->status = -ENODEV;
        complete(std::move(urb));
    }
    pendingOut_.clear();
    signal();
}

// Ticks about every half millisecond. The sleep is outside the lock so ioctls get their turn, and
// fillIn measures the time really passed, so a late tick does not slow down the line. After an
// unplug the loop goes on, but no more data is moved.
void Ft232rChip::pace() {
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (!running_) return;
            if (present_) fillIn(Clock::now());
            signal();
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
}

// Ready transfers make the FIFO writable (empty); none make it full again.
void Ft232rChip::signal() {
    if (fifo_ < 0) return;
    const bool want = !completed_.empty();
    // The FIFO is touched on a change alone; the pacer calls this at every tick.
    if (want == signalled_) return;
    char chunk[4096];
    if (want) {
        // The descriptor is non-blocking: reading stops with an error once the FIFO is empty, and
        // writing below stops once it is full. What the bytes are does not matter.
        while (::read(fifo_, chunk, sizeof chunk) > 0) {
        }
    } else {
        std::memset(chunk, 0, sizeof chunk);
        while (::write(fifo_, chunk, sizeof chunk) > 0) {
        }
    }
    signalled_ = want;
}

// Takes the lock for callers from outside. baud() takes none, because fillIn calls it with the
// mutex already held.
double Ft232rChip::baudRate() const {
    std::lock_guard lock(mutex_);
    return baud();
}

// 3 MHz over the divisor: 14 integer bits, three code bits for the eighths; 0 and 1 are special.
double Ft232rChip::baud() const {
    // For 9600 baud the divisor is 312.5: a value of 0x4138 holds 312 in the low 14 bits and code
    // 1, which means four eighths, and 3000000 / 312.5 = 9600. The third code bit comes from the
    // request's index.
    const int integer = baudValue_ & 0x3FFF;
    const int code = ((baudValue_ >> 14) & 0x3) | ((baudIndex_ & 0x1) << 2);
    if (integer == 0 && code == 0) return 3000000.0;
    if (integer == 1 && code == 0) return 2000000.0;
    return 3000000.0 / (integer + kEighths[code] / 8.0);
}

// A copy made under the lock, so a test can look through it while the chip goes on recording.
std::vector<VendorRequest> Ft232rChip::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}
// The number of vendor requests seen when the first data byte was accepted; a test can tell from
// it whether the line was set up before anything was sent.
std::size_t Ft232rChip::requestsBeforeFirstWrite() const {
    std::lock_guard lock(mutex_);
    return requestsAtFirstWrite_;
}
int Ft232rChip::opens() const {
    std::lock_guard lock(mutex_);
    return opens_;
}
bool Ft232rChip::claimed() const {
    std::lock_guard lock(mutex_);
    return claimed_;
}
bool Ft232rChip::driverDetached() const {
    std::lock_guard lock(mutex_);
    return detached_;
}
std::string Ft232rChip::written() const {
    std::lock_guard lock(mutex_);
    return written_;
}
// Counts payload bytes handed to IN transfers, without the two status bytes of each packet.
std::size_t Ft232rChip::bytesUp() const {
    std::lock_guard lock(mutex_);
    return bytesUp_;
}
int Ft232rChip::inTransfers() const {
    std::lock_guard lock(mutex_);
    return inTransfers_;
}
int Ft232rChip::statusOnlyTransfers() const {
    std::lock_guard lock(mutex_);
    return statusOnly_;
}
// StallIn, StallOut, ShortWrite and WriteTimeout hit one transfer and then reset themselves.
// NoAnswer and StatusOnly last until another fault, or none, is set.
void Ft232rChip::setFault(Fault fault) {
    std::lock_guard lock(mutex_);
    fault_ = fault;
}

// Queues the result without touching the FIFO. The caller holds the mutex and sees to signal()
// afterwards; transfers are reaped in the order they come in here.
void Ft232rChip::complete(std::unique_ptr<Urb> urb) {
    completed_.push_back(std::move(urb));
}

// Moves the device's bytes over the wire at the baud rate into the chip's buffer and answers the
// oldest IN transfer: full packets while there are 62 bytes, a short packet (or the status bytes
// alone) when the latency timer has run out since the last packet.
void Ft232rChip::fillIn(Clock::time_point now) {
    if (device_) wire_ += device_->toHost(now);
    const double seconds = std::chrono::duration<double>(now - paced_).count();
    paced_ = now;
    // Whole bytes are taken and the fraction is kept. At 9600 baud a tick of 500 microseconds
    // earns 0.48 byte, so from zero credit the first byte arrives at the third tick (1.44) and
    // 0.44 remains.
    wireCredit_ = std::min(wireCredit_ + seconds * baud() / 10.0, 4096.0);  // 10 bits a byte
    const std::size_t arrive = std::min(wire_.size(), static_cast<std::size_t>(wireCredit_));
    if (arrive > 0) {
        buffer_.append(wire_, 0, arrive);
        wire_.erase(0, arrive);
        wireCredit_ -= static_cast<double>(arrive);
    }
    // A line with nothing to send must not save up time: after a pause at most 64 bytes of the
    // next burst arrive at once.
    if (wire_.empty()) wireCredit_ = std::min(wireCredit_, 64.0);
    while (!pendingIn_.empty() && fault_ != Fault::NoAnswer) {
        Urb& urb = *pendingIn_.front();
        // A stall ends one transfer without data, and the loop goes on with the next.
        if (fault_ == Fault::StallIn) {
            urb.status = -EPIPE;
            fault_ = Fault::None;
            complete(std::move(pendingIn_.front()));
            pendingIn_.pop_front();
            continue;
        }
        // Status packets still go out under this fault, while the data stays in buffer_ and
        // follows when the fault is lifted.
        const bool holdBack = fault_ == Fault::StatusOnly;
        bool done = false;
        // Appends one packet: two status bytes, then n bytes of data, where n may not exceed the
        // buffer's size. It also restarts the latency timer.
        auto packet = [&](std::size_t n) {
            urb.data.push_back(kModemStatus);
            urb.data.push_back(kLineStatus);
            urb.data.insert(urb.data.end(), buffer_.begin(),
                            buffer_.begin() + static_cast<std::ptrdiff_t>(n));
            buffer_.erase(0, n);
            bytesUp_ += n;
            lastPacket_ = now;
        };
        // Each packet inside a larger transfer carries its own status bytes. A transfer of 512
        // bytes takes eight packets and so 496 bytes of data.
        while (!holdBack && buffer_.size() >= kPayload &&
               urb.length - static_cast<int>(urb.data.size()) >= kPacket) {
            packet(kPayload);
        }
        // No room for another packet ends the transfer. One shorter than 64 bytes ends here at
        // once, with nothing in it.
        if (urb.length - static_cast<int>(urb.data.size()) < kPacket) {
            done = true;
        } else if (now - lastPacket_ >= std::chrono::milliseconds(latencyMs_)) {
            // Full packets have been taken above unless data is held back, so n is below 62 here,
            // and a short packet ends a bulk transfer. With an empty buffer it consists of the
            // status bytes alone.
            const std::size_t n = holdBack ? 0 : std::min<std::size_t>(buffer_.size(), kPayload);
            packet(n);
            done = n < static_cast<std::size_t>(kPayload);
        }
        // The transfer stays at the head of the queue with what it has so far, and the next tick
        // adds to it.
        if (!done) break;
        urb.actual = static_cast<int>(urb.data.size());
        ++inTransfers_;
        bool any = false;
        // Looks for a packet with more than its status bytes. 66 bytes are a full packet and an
        // empty one, so they count as data; 2 bytes alone do not.
        for (std::size_t i = 0; i < urb.data.size(); i += kPacket)
            any = any || urb.data.size() - i > 2;
        if (!any) ++statusOnly_;
        complete(std::move(pendingIn_.front()));
        pendingIn_.pop_front();
    }
}

// Hands the bytes to the device at once; the baud rate paces the way to the host alone. Runs with
// the mutex held, and so does the device's fromHost.
void Ft232rChip::bulkOut(Urb& urb) {
    const char* bytes = reinterpret_cast<const char*>(urb.buffer->data);
    int take = urb.length;
    if (fault_ == Fault::ShortWrite) {
        // Half the bytes still reach the device: of 10 bytes 5 are taken, and the transfer reports
        // both that count and the error.
        take = urb.length / 2;
        urb.status = -EPROTO;
        fault_ = Fault::None;
    } else if (fault_ == Fault::StallOut) {
        take = 0;
        urb.status = -EPIPE;
        fault_ = Fault::None;
    }
    urb.actual = take;
    // Noted while nothing has been written yet, hence a single time.
    if (written_.empty() && take > 0) requestsAtFirstWrite_ = requests_.size();
    if (take > 0) {
        written_.append(bytes, static_cast<std::size_t>(take));
        if (device_)
            device_->fromHost(std::string_view(bytes, static_cast<std::size_t>(take)),
                              Clock::now());
    }
}

// Every path answers the client before returning TRUE, which tells umockdev that the call was
// handled. The lock is held throughout, so the helpers called from here must not take it again.
bool Ft232rChip::handleIoctl(void* clientPointer) {
    auto* client = static_cast<UMockdevIoctlClient*>(clientPointer);
    const unsigned long request = umockdev_ioctl_client_get_request(client);
    UMockdevIoctlData* arg = umockdev_ioctl_client_get_arg(client);
    std::lock_guard lock(mutex_);
    // Reaping stays possible after an unplug, so the program can collect the transfers that ended
    // with -ENODEV.
    const bool reaping = request == USBDEVFS_REAPURB || request == USBDEVFS_REAPURBNDELAY;
    // The host lets go of the interface also after an unplug (and is told there is no device).
    if (request == USBDEVFS_RELEASEINTERFACE) claimed_ = false;
    if (request == USBDEVFS_CLAIMINTERFACE && present_) claimed_ = true;
    if (!present_ && !reaping) {
        umockdev_ioctl_client_complete(client, -1, ENODEV);
        return TRUE;
    }
    switch (request) {
        case USBDEVFS_GET_CAPABILITIES: {
            UMockdevIoctlData* caps =
                umockdev_ioctl_data_resolve(arg, 0, sizeof(std::uint32_t), nullptr);
            // Promises to the client that the rest must keep: bulk transfers may be longer than
            // one packet, and reaping works after a disconnect.
            const std::uint32_t value =
                USBDEVFS_CAP_BULK_CONTINUATION | USBDEVFS_CAP_NO_PACKET_SIZE_LIM |
                USBDEVFS_CAP_REAP_AFTER_DISCONNECT | USBDEVFS_CAP_ZERO_PACKET;
            std::memcpy(caps->data, &value, sizeof value);
            g_object_unref(caps);
            umockdev_ioctl_client_complete(client, 0, 0);
            return TRUE;
        }
        case USBDEVFS_GETDRIVER: {
            // ENODATA is how usbdevfs says that no kernel driver is bound, which is also the
            // answer once it has been detached.
            if (!ttyBound_ || detached_) {
                umockdev_ioctl_client_complete(client, -1, ENODATA);
                return TRUE;
            }
            UMockdevIoctlData* d =
                umockdev_ioctl_data_resolve(arg, 0, sizeof(usbdevfs_getdriver), nullptr);
            auto* driver = reinterpret_cast<usbdevfs_getdriver*>(d->data);
            std::snprintf(driver->driver, sizeof driver->driver, "ftdi_sio");
            g_object_unref(d);
            umockdev_ioctl_client_complete(client, 0, 0);
            return TRUE;
        }
        case USBDEVFS_IOCTL: {
            UMockdevIoctlData* d =
                umockdev_ioctl_data_resolve(arg, 0, sizeof(usbdevfs_ioctl), nullptr);
            // Read before the unref, since the pointer leads into that data. Codes other than a
            // disconnect succeed and change nothing.
            const int code = reinterpret_cast<usbdevfs_ioctl*>(d->data)->ioctl_code;
            g_object_unref(d);
            if (code == static_cast<int>(USBDEVFS_DISCONNECT)) {
                if (!ttyBound_ || detached_) {
                    umockdev_ioctl_client_complete(client, -1, ENODATA);
                    return TRUE;
                }
                detached_ = true;
            }
            umockdev_ioctl_client_complete(client, 0, 0);
            return TRUE;
        }
        case USBDEVFS_DISCONNECT_CLAIM:
            detached_ = detached_ || ttyBound_;
            umockdev_ioctl_client_complete(client, 0, 0);
            return TRUE;
        case USBDEVFS_CONNECTINFO: {
            UMockdevIoctlData* d =
                umockdev_ioctl_data_resolve(arg, 0, sizeof(usbdevfs_connectinfo), nullptr);
            auto* info = reinterpret_cast<usbdevfs_connectinfo*>(d->data);
            info->devnum = static_cast<unsigned>(address_);
            info->slow = 0;
            g_object_unref(d);
            umockdev_ioctl_client_complete(client, 0, 0);
            return TRUE;
        }
        case USBDEVFS_GET_SPEED:
            umockdev_ioctl_client_complete(client, 2, 0);  // full speed
            return TRUE;
        // Accepted without further effect; claiming and releasing were already noted above the
        // switch.
        case USBDEVFS_CLAIMINTERFACE:
        case USBDEVFS_RELEASEINTERFACE:
        case USBDEVFS_SETINTERFACE:
        case USBDEVFS_SETCONFIGURATION:
        case USBDEVFS_CLEAR_HALT:
        case USBDEVFS_RESETEP:
        case USBDEVFS_RESET:
            umockdev_ioctl_client_complete(client, 0, 0);
            return TRUE;
        case USBDEVFS_SUBMITURB:
            submit(client, arg);
            return TRUE;
        case USBDEVFS_REAPURB:
        case USBDEVFS_REAPURBNDELAY:
            reap(client, arg);
            return TRUE;
        case USBDEVFS_DISCARDURB:
            discard(client, arg);
            return TRUE;
        default:
            umockdev_ioctl_client_complete(client, -1, ENOTTY);
            return TRUE;
    }
}

// Success here means that the transfer was accepted; its result comes with the reap. On an error
// the transfer is destroyed on return and its references go with it.
void Ft232rChip::submit(void* clientPointer, void* argPointer) {
    auto* client = static_cast<UMockdevIoctlClient*>(clientPointer);
    auto* arg = static_cast<UMockdevIoctlData*>(argPointer);
    auto urb = std::make_unique<Urb>();
    urb->urb = umockdev_ioctl_data_resolve(arg, 0, sizeof(usbdevfs_urb), nullptr);
    if (!urb->urb) {
        umockdev_ioctl_client_complete(client, -1, EFAULT);
        return;
    }
    auto* raw = reinterpret_cast<usbdevfs_urb*>(urb->urb->data);
    urb->type = raw->type;
    urb->endpoint = raw->endpoint;
    urb->length = raw->buffer_length;
    // Follows the buffer pointer inside the client's own structure. A negative length is treated
    // as zero.
    urb->buffer =
        umockdev_ioctl_data_resolve(urb->urb, offsetof(usbdevfs_urb, buffer),
                                    static_cast<gsize>(std::max(urb->length, 0)), nullptr);
    if (!urb->buffer) {
        umockdev_ioctl_client_complete(client, -1, EFAULT);
        return;
    }
    if (urb->type == USBDEVFS_URB_TYPE_CONTROL) {
        // Answered on the spot, but the data stays with the transfer until reap copies it to the
        // client.
        if (!control(*urb, urb->data)) {
            urb->status = -EPIPE;  // a request the chip does not know: a stall
            urb->data.clear();
        }
        urb->actual = static_cast<int>(urb->data.size());
        complete(std::move(urb));
    } else if (urb->type == USBDEVFS_URB_TYPE_BULK && urb->endpoint == kEndpointIn) {
        pendingIn_.push_back(std::move(urb));
    } else if (urb->type == USBDEVFS_URB_TYPE_BULK && urb->endpoint == kEndpointOut) {
        // The transfer stays pending until the client discards it or the chip is unplugged; its
        // bytes do not reach the device.
        if (fault_ == Fault::WriteTimeout) {
            fault_ = Fault::None;
            pendingOut_.push_back(std::move(urb));
        } else {
            bulkOut(*urb);
            complete(std::move(urb));
        }
    } else {
        umockdev_ioctl_client_complete(client, -1, EINVAL);
        return;
    }
    // The FIFO changes before the client gets its answer, so a poll right after the submission
    // already sees a completed transfer.
    signal();
    umockdev_ioctl_client_complete(client, 0, 0);
}

void Ft232rChip::reap(void* clientPointer, void* argPointer) {
    auto* client = static_cast<UMockdevIoctlClient*>(clientPointer);
    auto* arg = static_cast<UMockdevIoctlData*>(argPointer);
    // EAGAIN means "not yet"; after an unplug ENODEV tells the client that there is nothing left
    // to collect.
    if (completed_.empty()) {
        signal();
        umockdev_ioctl_client_complete(client, -1, present_ ? EAGAIN : ENODEV);
        return;
    }
    std::unique_ptr<Urb> urb = std::move(completed_.front());
    completed_.pop_front();
    signal();
    auto* raw = reinterpret_cast<usbdevfs_urb*>(urb->urb->data);
    raw->status = urb->status;
    const bool control = urb->type == USBDEVFS_URB_TYPE_CONTROL;
    if (control || (urb->endpoint & 0x80)) {
        // A control buffer starts with the 8-byte setup packet, and the data goes behind it: of 26
        // bytes 18 are left, just enough for the device descriptor. A control transfer of less
        // than 8 bytes was stalled without data, so nothing is copied for it.
        const std::size_t offset = control ? 8 : 0;
        const std::size_t room = static_cast<std::size_t>(std::max(urb->length, 0)) - offset;
        const std::size_t n = std::min(room, urb->data.size());
        if (n > 0) std::memcpy(urb->buffer->data + offset, urb->data.data(), n);
        raw->actual_length = static_cast<int>(n);
    } else {
        raw->actual_length = urb->actual;
    }
    // The client gets back the address of its own URB, by which it recognises the transfer.
    UMockdevIoctlData* pointer = umockdev_ioctl_data_resolve(arg, 0, sizeof(gpointer), nullptr);
    umockdev_ioctl_data_set_ptr(pointer, 0, urb->urb);
    umockdev_ioctl_client_complete(client, 0, 0);
    g_object_unref(pointer);
}

void Ft232rChip::discard(void* clientPointer, void* argPointer) {
    auto* client = static_cast<UMockdevIoctlClient*>(clientPointer);
    auto* arg = static_cast<UMockdevIoctlData*>(argPointer);
    // The argument is the URB's address in the client. It is compared with the pending ones and
    // not followed.
    gulong address = 0;
    std::memcpy(&address, arg->data, sizeof address);
    // A discarded transfer is completed with -ENOENT and still has to be reaped. One that has
    // already completed is in neither list: the client gets EINVAL and reaps its normal result.
    auto take = [&](auto& list) -> bool {
        for (auto it = list.begin(); it != list.end(); ++it) {
            if ((*it)->urb->client_addr != address) continue;
            (*it)->status = -ENOENT;
            complete(std::move(*it));
            list.erase(it);
            return true;
        }
        return false;
    };
    if (take(pendingIn_) || take(pendingOut_)) {
        signal();
        umockdev_ioctl_client_complete(client, 0, 0);
    } else {
        umockdev_ioctl_client_complete(client, -1, EINVAL);
    }
}

// Control transfers: the standard descriptor requests and FTDI's vendor requests.
bool Ft232rChip::control(Urb& urb, std::vector<std::uint8_t>& data) {
    if (urb.length < 8) return false;
    const std::uint8_t* setup = urb.buffer->data;
    const std::uint8_t type = setup[0];
    const std::uint8_t request = setup[1];
    const std::uint16_t value = static_cast<std::uint16_t>(setup[2] | setup[3] << 8);
    const std::uint16_t index = static_cast<std::uint16_t>(setup[4] | setup[5] << 8);
    const std::uint16_t length = static_cast<std::uint16_t>(setup[6] | setup[7] << 8);
    // Bits 5 and 6 tell the kind of request: 0x80 is a standard one and 0xC0 a vendor one, both
    // towards the host because of bit 7.
    if ((type & 0x60) == 0x00) {
        standard(request, value, length, data);
        // A descriptor that does not exist is a stall. Other standard requests succeed even
        // without data.
        return request != 6 || !data.empty();
    }
    if ((type & 0x60) == 0x40) {
        vendor(request, value, index, data, (type & 0x80) != 0);
        if (data.size() > length) data.resize(length);
        return true;
    }
    return false;
}

void Ft232rChip::standard(std::uint8_t request, std::uint16_t value, std::uint16_t length,
                          std::vector<std::uint8_t>& data) {
    if (request == 0x00) {  // GET_STATUS
        data = {0, 0};
    } else if (request == 0x08) {  // GET_CONFIGURATION
        data = {1};
    } else if (request == 0x06) {  // GET_DESCRIPTOR
        // 0x0302 asks for string 2, the description. The numbers match the string indexes in the
        // device descriptor, and string 0 lists the languages.
        const int kind = value >> 8, number = value & 0xFF;
        if (kind == 1) data = deviceDescriptor(identity_);
        if (kind == 2) data = configDescriptor();
        if (kind == 3) {
            if (number == 0) data = {4, 3, 0x09, 0x04};
            if (number == 1) data = stringDescriptor(identity_.manufacturer);
            if (number == 2) data = stringDescriptor(identity_.description);
            if (number == 3) data = stringDescriptor(identity_.serial);
        }
    }
    // A host may ask for the first 9 bytes of the configuration to learn its full length, and then
    // gets no more than those.
    if (data.size() > length) data.resize(length);
}

void Ft232rChip::vendor(std::uint8_t request, std::uint16_t value, std::uint16_t index,
                        std::vector<std::uint8_t>& data, bool in) {
    const auto now = Clock::now();
    // Recorded before it takes effect, in both directions and also when the request is unknown, so
    // a test sees the full sequence with its times.
    requests_.push_back({request, value, index, now});
    if (in) {
        switch (request) {
            case 0x05:  // modem status
                data = {kModemStatus, kLineStatus};
                break;
            case 0x0A:  // latency timer
                data = {latencyMs_};
                break;
            case 0x0C:  // pins
                // In mode 0x01 the pins in the mask read low: mask 0x01 gives 0xFE. In other modes
                // all read high.
                data = {static_cast<std::uint8_t>(bitMode_ == 0x01 ? 0xFF & ~bitMask_ : 0xFF)};
                break;
            case 0x90: {  // EEPROM word
                // Words other than these three read as 0.
                std::uint16_t word = 0;
                if (index == 1) word = 0x0403;
                if (index == 2) word = identity_.product;
                if (index == 3) word = 0x0600;
                data = {static_cast<std::uint8_t>(word & 0xFF),
                        static_cast<std::uint8_t>(word >> 8)};
                break;
            }
            default:
                break;
        }
        return;
    }
    switch (request) {
        case kSioReset:
            // Clears what the chip has buffered; bytes still on the wire arrive later all the
            // same.
            if (value == 0 || value == 1) {  // reset, or purge the chip's receive side
                buffer_.clear();
            }
            break;
        case kSioBaudRate:
            // Kept as sent and decoded in baud(), so a new rate counts from the next tick on.
            baudValue_ = value;
            baudIndex_ = index;
            break;
        case kSioLatency:
            // Of the value the low byte counts, and 0 becomes 1 millisecond.
            latencyMs_ = static_cast<std::uint8_t>(std::max<std::uint16_t>(1, value & 0xFF));
            break;
        case kSioBitMode:
            bitMask_ = static_cast<std::uint8_t>(value & 0xFF);
            bitMode_ = static_cast<std::uint8_t>(value >> 8);
            if (device_) device_->bitMode(bitMask_, bitMode_, now);
            break;
        default:
            break;
    }
}

// When the library is missing, testbed_ stays unset and unavailable_ holds the reason, so a test
// has to look at that before it plugs anything in.
UsbBus::UsbBus() {
    if (::access("/usr/lib/x86_64-linux-gnu/libumockdev-preload.so.0", R_OK) != 0 &&
        ::access("/usr/lib/libumockdev-preload.so.0", R_OK) != 0) {
        unavailable_ = "umockdev's preload library is not installed (apt-get install umockdev)";
        return;
    }
    UMockdevTestbed* testbed = umockdev_testbed_new();
    testbed_ = testbed;
    gchar* root = umockdev_testbed_get_root_dir(testbed);
    root_ = root;
    g_free(root);
    // The program may run as another user (a node it must not open): let it see the testbed and
    // make its udev monitor's socket there, as anyone may in /run/udev.
    ::chmod(root_.c_str(), 01777);
}

UsbBus::~UsbBus() {
    // The chips go first: each stops its thread and disconnects its handler while the testbed
    // still exists.
    chips_.clear();
    if (testbed_) g_object_unref(static_cast<UMockdevTestbed*>(testbed_));
}

// For the child alone: the preloaded library turns its device and sysfs accesses to the testbed's
// folder. The test process itself runs without it.
std::vector<std::string> UsbBus::childEnvironment() const {
    return {"LD_PRELOAD=libumockdev-preload.so.0", "UMOCKDEV_DIR=" + root_};
}

// Addresses count upwards and are not reused, so a chip plugged in again appears as a new device.
// The chip is kept even when attaching failed, so the reference is valid; the failure shows in
// unavailable_.
Ft232rChip& UsbBus::plug(ChipIdentity identity, SerialDevice* device, bool ttyBound) {
    auto chip = std::unique_ptr<Ft232rChip>(
        new Ft232rChip(std::move(identity), device, 1, nextAddress_++, ttyBound));
    if (!chip->attach(testbed_, root_)) unavailable_ = "the emulated chip could not be attached";
    // Every folder the program must walk, readable for another user too.
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root_, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // Links are left out because chmod would change their target. The root itself is not
        // visited and keeps the mode set in the constructor.
        if (it->is_directory(ec) && !it->is_symlink(ec)) ::chmod(it->path().c_str(), 0755);
    }
    chips_.push_back(std::move(chip));
    return *chips_.back();
}

// The waiting transfers end first, then the node and the sysfs entry go, and the event comes last,
// so a program that reacts to it finds the device gone. The chip object stays, and its counters
// can still be read.
void UsbBus::unplug(Ft232rChip& chip) {
    auto* testbed = static_cast<UMockdevTestbed*>(testbed_);
    chip.unplugged();
    ::unlink(chip.fifoPath_.c_str());
    umockdev_testbed_remove_device(testbed, chip.sysPath().c_str());
    // umockdev's own sender looks the device up in the real sysfs of this (unpreloaded) process:
    // the event goes out by hand, so libusb's hot-plug sees the unplug.
    sendUevent(root_, "remove", chip.sysPath().substr(4), chip.nodePath());
}

void UsbBus::setNodeAccess(const Ft232rChip& chip, unsigned mode, int uid, int gid) {
    // The node in the testbed, which attach has replaced by the FIFO; its mode decides whether the
    // child can open the device.
    const std::string path = root_ + chip.nodePath();
    // Only root may give the node away; another user's test keeps it and sets the mode alone.
    if (::geteuid() == 0)
        (void)!::chown(path.c_str(), static_cast<uid_t>(uid), static_cast<gid_t>(gid));
    ::chmod(path.c_str(), mode);
}

}  // namespace zk::usbtest
