// usb_link_probe: the program's receive path on its own, for the stream test and its benchmark.
// Opens the tester as the device timer does (through libftdi1, or a serial port with --port),
// puts it into its vacuum mode and drains it every 100 ms as the receive poll does, cutting
// messages and decoding every vacuum block. Writes every received byte to OUT and one summary
// line to standard output:
//   bytes=N messages=N blocks=N decoded=N cpu=SECONDS
//
//   usb_link_probe (--usb | --port PATH) --seconds N --out FILE
//
// With --upload N instead of --seconds it updates the tester's firmware with an image of N bytes
// (made from --seed, "VERSION=V9.9" at its start) through the real upload worker, bit-bang reset
// included, greets the restarted tester and asks for its version:
//   upload=ok|failed blocks=N version=TEXT
//
// With --hotplug SECONDS it only watches libusb's hot-plug for FTDI chips and prints
// "arrived BUS ADDRESS" and "left BUS ADDRESS" lines (after "watching").
#include <libusb.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "link/com_send.h"
#include "link/driver.h"
#include "link/framer.h"
#include "link/ftdi_driver.h"
#include "link/serial_driver.h"
#include "link/upload_worker.h"
#include "vacuum/block_decoder.h"

namespace {

// Adds user and system time of the whole process, so the work of library threads counts too.
// Seconds and microseconds are summed apart: 1 s 250000 us user plus 0 s 500000 us system gives 1
// + 0.75 = 1.75.
double cpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Stands in for the upload window and keeps just what upload() polls: whether the worker has
// ended, how it ended, and a count of lamp flashes as a sign of life. The members are atomic so
// that the polling loop can read them while the worker reports from another thread.
class ProbeWindow : public zk::firmware::UploadWindow {
  public:
    void workerStarted() override {}
    void workerEnded(bool transferred) override {
        // Stored before ended_, so a loop that sees ended_ true also reads the final result.
        transferred_ = transferred;
        ended_ = true;
    }
    void rxLamp() override { ++activity_; }
    void txLamp() override { ++activity_; }
    void setWatchdog(bool) override {}
    void progress(int) override {}
    void lastBlockShort() override {}
    void showMainPage() override {}
    void transferLoopEnded() override {}

    std::atomic<bool> ended_{false};
    std::atomic<bool> transferred_{false};
    std::atomic<int> activity_{0};
};

// What the tester sends within `ms`, drained as the receive poll does.
std::string drain(zk::Driver& driver, int ms) {
    std::string text;
    std::vector<std::uint8_t> buffer(zk::kDriverBufferSize);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::uint32_t waiting = 0, got = 0;
        if (driver.queueStatus(waiting) != zk::kOk || waiting == 0) continue;
        // A read takes at most one buffer; anything beyond that waits for the next round.
        driver.read(buffer.data(), std::min(waiting, zk::kDriverBufferSize), got);
        text.append(reinterpret_cast<const char*>(buffer.data()), got);
    }
    return text;
}

// Sends the image through the real worker, then judges the result by what the tester answers
// afterwards. Returns the exit status, 0 only when both the transfer and the greeting worked.
int upload(zk::Driver& driver, std::size_t size) {
    std::vector<std::uint8_t> image(size);
    std::uint32_t x = 12345;
    for (auto& b : image) {
        // Unsigned arithmetic wraps at 32 bits, and the fixed start value makes every run with the
        // same size build the same image. The byte comes from bits 16 to 23 because the low bits
        // of such a generator repeat after short periods.
        x = x * 1103515245u + 12345u;
        b = static_cast<std::uint8_t>(x >> 16);
    }
    const std::string version = "VERSION=V9.9";
    std::copy(version.begin(), version.end(), image.begin());
    // The zero ends the version text, which would otherwise run on into the generated bytes.
    image[version.size()] = 0;
    zk::comSend(driver, "UPL");
    drain(driver, 300);
    zk::comSend(driver, "}}}");
    std::atomic<bool> deviceOpen{true}, running{true};
    ProbeWindow window;
    zk::firmware::UploadWorker worker(driver, deviceOpen, running, window);
    worker.start(image);
    // No real count is -1, so the first round always takes the activity branch and starts the
    // silence clock.
    int lastActivity = -1;
    auto quiet = std::chrono::steady_clock::now();
    while (!window.ended_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (window.activity_ != lastActivity) {
            lastActivity = window.activity_;
            quiet = std::chrono::steady_clock::now();
        } else if (std::chrono::steady_clock::now() - quiet > std::chrono::seconds(10)) {
            // The loop still leaves only through ended_, so while the lamps stay dark this is
            // called again every 20 ms until workerEnded() has run.
            worker.stop();  // the watchdog's part: a loader silent for long
        }
    }
    worker.stop();
    // Rounds up: a size of exactly kBlockData gives 1 block, one byte more gives 2.
    const std::size_t blocks = (size - 1 + zk::firmware::kBlockData) / zk::firmware::kBlockData;
    zk::comSend(driver, "M99");
    const std::string menu = drain(driver, 500);
    zk::comSend(driver, "ON1");
    const std::string on1 = drain(driver, 500);
    std::string reported;
    const auto at = on1.find("*ON1\n");
    // The version is the line after the echo. With "*ON1\nV9.9\n" at 0, the text starts at 5, the
    // next newline is at 9, and 9 - 5 = 4 characters are kept. Without a closing newline the
    // length becomes huge and substr() stops at the end of the text.
    if (at != std::string::npos) reported = on1.substr(at + 5, on1.find('\n', at + 5) - at - 5);
    // A finished transfer is not enough: the restarted tester must also have answered M99.
    const bool ok = window.transferred_ && menu.find("*M100") != std::string::npos;
    std::printf("upload=%s blocks=%zu version=%s\n", ok ? "ok" : "failed", blocks,
                reported.c_str());
    return ok ? 0 : 1;
}

int LIBUSB_CALL hotplugEvent(libusb_context*, libusb_device* device, libusb_hotplug_event event,
                             void*) {
    std::printf("%s %d %d\n", event == LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED ? "arrived" : "left",
                libusb_get_bus_number(device), libusb_get_device_address(device));
    // Standard output to a pipe is buffered in full, so without the flush a waiting parent would
    // see the line only at exit.
    std::fflush(stdout);
    // Zero keeps the callback registered; 1 would remove it after the first event.
    return 0;
}

int watchHotplug(double seconds) {
    libusb_context* context = nullptr;
    if (libusb_init(&context) != 0) return 1;
    libusb_hotplug_callback_handle handle;
    // Without the enumerate flag, chips already plugged in are not reported. Registering comes
    // before "watching" is printed, so a chip plugged in after that line is not missed.
    if (libusb_hotplug_register_callback(
            context,
            static_cast<libusb_hotplug_event>(LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED |
                                              LIBUSB_HOTPLUG_EVENT_DEVICE_LEFT),
            LIBUSB_HOTPLUG_NO_FLAGS, 0x0403, LIBUSB_HOTPLUG_MATCH_ANY, LIBUSB_HOTPLUG_MATCH_ANY,
            hotplugEvent, nullptr, &handle) != 0) {
        return 1;
    }
    std::printf("watching\n");
    std::fflush(stdout);
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        // The 100 ms limit brings the loop back to check its deadline even when no event comes.
        timeval tick{0, 100000};
        libusb_handle_events_timeout_completed(context, &tick, nullptr);
    }
    libusb_exit(context);
    return 0;
}

int usage() {
    std::fprintf(stderr, "usage: usb_link_probe (--usb | --port PATH) --seconds N --out FILE\n");
    // Sets wrong arguments (2) apart from a failed run (1).
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string port, out;
    bool usb = false;
    double seconds = 5;
    std::size_t uploadSize = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--usb") {
            usb = true;
        } else if (arg == "--port" && i + 1 < argc) {
            port = argv[++i];
        } else if (arg == "--seconds" && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
        } else if (arg == "--hotplug" && i + 1 < argc) {
            return watchHotplug(std::atof(argv[++i]));
        } else if (arg == "--upload" && i + 1 < argc) {
            uploadSize = static_cast<std::size_t>(std::atol(argv[++i]));
        } else if (arg == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else {
            return usage();
        }
    }
    // Exactly one of --usb and --port must be given: both make true == true, neither makes false
    // == false, and each ends in usage. Only an upload can do without --out.
    if (usb == !port.empty() || (out.empty() && uploadSize == 0)) return usage();
    std::unique_ptr<zk::Driver> driver;
    if (usb) {
        driver = std::make_unique<zk::FtdiDriver>();
    } else {
        driver = std::make_unique<zk::SerialDriver>(QString::fromStdString(port), "ZELKOR-II USB");
    }

    // The tester may appear late, so opening is retried every 200 ms for up to 20 seconds.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int status = zk::kDeviceNotFound;
    while (status != zk::kOk && std::chrono::steady_clock::now() < giveUp) {
        std::uint32_t count = 0;
        driver->deviceCount(count);
        status = driver->openByDescription("ZELKOR-II USB");
        if (status != zk::kOk) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    if (status != zk::kOk) {
        std::fprintf(stderr, "usb_link_probe: no tester (status %d)\n", status);
        return 1;
    }
    driver->reset();
    driver->setTimeouts(2000, 2000);
    // At 10 bits a byte this carries up to 50000 bytes a second, about 5000 per 100 ms poll.
    driver->setBaudRate(500000);
    driver->setDataCharacteristics(8, 0, 0);
    driver->setFlowControl(0, 0x11, 0x13);
    zk::comSend(*driver, "M99");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    if (uploadSize > 0) return upload(*driver, uploadSize);
    zk::comSend(*driver, "M11");

    std::ofstream file(out, std::ios::binary);
    long messages = 0, blocks = 0, decoded = 0;
    // Lives outside the callback so that each block is decoded with the state left by those before
    // it.
    zk::vacuum::ChannelState state;
    zk::Framer framer({[&](const std::string& message) {
                           ++messages;
                           // rfind() from position 0 tests only the start of the message. Other
                           // messages count in `messages` alone, so decoded <= blocks <= messages.
                           if (message.rfind("*CHA", 0) != 0) return;
                           ++blocks;
                           if (zk::vacuum::decodeLiveBlock(message, state, false).outcome ==
                               zk::vacuum::BlockOutcome::Decoded)
                               ++decoded;
                       },
                       nullptr, nullptr});
    std::vector<std::uint8_t> buffer(zk::kDriverBufferSize);
    std::size_t bytes = 0;
    // Taken after opening and setup, so the figure covers the receive loop only.
    const double cpuStart = cpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    auto next = start;
    while (std::chrono::steady_clock::now() - start < std::chrono::duration<double>(seconds)) {
        // Steps from the planned time, not from now, so the work of a round does not shift the
        // later ones: after 30 ms of work the sleep lasts 70 ms.
        next += std::chrono::milliseconds(100);
        std::this_thread::sleep_until(next);
        std::uint32_t waiting = 0;
        if (driver->queueStatus(waiting) != zk::kOk) {
            std::fprintf(stderr, "usb_link_probe: the tester is gone\n");
            return 1;
        }
        if (waiting == 0) continue;
        std::uint32_t got = 0;
        driver->read(buffer.data(), std::min(waiting, zk::kDriverBufferSize), got);
        file.write(reinterpret_cast<const char*>(buffer.data()), got);
        bytes += got;
        framer.feed(std::string_view(reinterpret_cast<const char*>(buffer.data()), got));
    }
    // Read before the closing command and close(), which would otherwise add to the measured time.
    const double cpu = cpuSeconds() - cpuStart;
    zk::comSend(*driver, "M99");
    driver->close();
    std::printf("bytes=%zu messages=%ld blocks=%ld decoded=%ld cpu=%.3f\n", bytes, messages, blocks,
                decoded, cpu);
    return 0;
}
