// The receive path's CPU on the vacuum stream: libftdi1 over the emulated USB bus beside a
// serial port (pseudo-terminal) fed by zelkor2-sim.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <thread>

#include "tests/usb/child_process.h"
#include "tests/usb/ft232r_emulator.h"
#include "tests/usb/tester_behind_chip.h"

namespace {

using namespace zk::usbtest;
using namespace std::chrono_literals;

// Compares the processor time a separate probe program spends receiving the same kind of stream
// over emulated USB and over a pseudo-terminal. Both benchmarks start the probe for a set number
// of seconds, 30 unless the environment gives another, wait for its exit and keep its printed
// output. The last summary in that output is parsed into name and value pairs, which become the
// counters. The figures of interest are therefore the counters, as the measured time mostly
// reflects the chosen duration.
double streamSeconds() {
    const char* text = std::getenv("ZK_USB_STREAM_SECONDS");
    return text ? std::atof(text) : 30.0;
}

// Reads from the last "bytes=" onward, so earlier progress output is ignored. A tail of "bytes=900
// blocks=3 cpu=1.5" gives three entries; words without an equals sign are dropped, and output
// without "bytes=" gives an empty map.
std::map<std::string, double> summary(const std::string& output) {
    std::map<std::string, double> values;
    const auto at = output.rfind("bytes=");
    if (at == std::string::npos) return values;
    std::istringstream in(output.substr(at));
    std::string field;
    while (in >> field) {
        const auto eq = field.find('=');
        if (eq != std::string::npos)
            values[field.substr(0, eq)] = std::atof(field.c_str() + eq + 1);
    }
    return values;
}

// The process id keeps simultaneous runs apart, while repeated calls with one name give the same
// path, which the later removal relies on.
std::string scratch(const char* name) {
    return (std::filesystem::temp_directory_path() /
            (std::string("zelkor2-bench-") + name + "-" + std::to_string(::getpid())))
        .string();
}

void report(benchmark::State& state, const std::string& output) {
    const auto values = summary(output);
    if (values.count("cpu") == 0) {
        state.SkipWithError(("the probe did not finish: " + output).c_str());
        return;
    }
    // Processor seconds per second of streaming: 1.5 s over a 30 s run gives 0.05.
    state.counters["cpu_share"] = values.at("cpu") / streamSeconds();
    state.counters["bytes_per_s"] = values.at("bytes") / streamSeconds();
    state.counters["blocks"] = values.at("blocks");
}

void BM_ReceivePathOverUsb(benchmark::State& state) {
    zk::sim::Options options;
    options.channels = 4;
    options.rpm = 4500;
    TesterBehindChip tester(options);
    UsbBus bus;
    if (!bus.unavailable().empty()) {
        state.SkipWithError(bus.unavailable().c_str());
        return;
    }
    bus.plug({}, &tester);
    std::string output;
    for (auto _ : state) {
        std::vector<std::string> env = bus.childEnvironment();
        // Lets a probe built with AddressSanitizer start although another library is loaded ahead
        // of the sanitizer runtime, and turns off its leak check at exit.
        env.push_back("ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0");
        ChildProcess probe({USB_LINK_PROBE, "--usb", "--seconds", std::to_string(streamSeconds()),
                            "--out", scratch("usb")},
                           env);
        // Allows a minute beyond the streaming time: 30 s gives 30000 + 60000 = 90000 ms.
        probe.waitExit(
            std::chrono::milliseconds(static_cast<long>(streamSeconds() * 1000) + 60000));
        output = probe.output();
    }
    std::filesystem::remove(scratch("usb"));
    report(state, output);
}
// One iteration already lasts the whole streaming time, so the library must not choose a higher
// count itself.
BENCHMARK(BM_ReceivePathOverUsb)->Iterations(1)->Unit(benchmark::kSecond);

void BM_ReceivePathOverSerialPort(benchmark::State& state) {
    const std::string link = scratch("tty");
    ChildProcess sim({ZELKOR2_SIM_BINARY, "--channels", "4", "--rpm", "4500", "--link", link}, {});
    // The simulator creates the link some time after it starts, and the probe needs that path. The
    // wait is at most 100 * 50 ms = 5 s.
    for (int i = 0; i < 100 && !std::filesystem::exists(link); ++i)
        std::this_thread::sleep_for(50ms);
    std::string output;
    for (auto _ : state) {
        ChildProcess probe({USB_LINK_PROBE, "--port", link, "--seconds",
                            std::to_string(streamSeconds()), "--out", scratch("serial")},
                           {});
        probe.waitExit(
            std::chrono::milliseconds(static_cast<long>(streamSeconds() * 1000) + 60000));
        output = probe.output();
    }
    std::filesystem::remove(scratch("serial"));
    report(state, output);
}
BENCHMARK(BM_ReceivePathOverSerialPort)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
