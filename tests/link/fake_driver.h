/*
 * Lets code written against the Driver interface run without hardware. A test fills in the
 * scripted fields, lets the code under test make its calls, and then compares the recorded ones;
 * calls keeps the order across methods, while writes and readRequests keep the details. Whether
 * something was opened is noted but not enforced, so reading, writing and asking for the queue
 * also work before an open. The set-up calls go through record and succeed without changing the
 * scripted state. The fields have no lock, so scripting and calling belong on one thread.
 */
#pragma once
// A scripted stand-in for the tester's USB link: a device list, open results, bytes waiting to be
// read and failures to report. It records every write and every call by name.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "link/driver.h"

namespace zk::test {

struct FakeDevice {
    std::string description;
    std::string serial;
};

class FakeDriver : public Driver {
  public:
    // Scripted state: change freely between calls.
    std::vector<FakeDevice> devices;
    // Open status by description; a description not listed opens when an attached device
    // carries it, else fails with kDeviceNotFound.
    std::map<std::string, int> openResults;
    // Reading takes bytes off the front, so a test that appends here keeps what earlier reads left
    // over.
    std::string incoming;               // bytes waiting to be read
    int queueResult = kOk;              // status of queueStatus
    // Makes the reported count differ from what read can deliver. Zero means the size of incoming,
    // so a report of 0 cannot be forced while bytes are waiting.
    std::uint32_t reportedWaiting = 0;  // when non-zero, queueStatus reports this count instead
    int countResult = kOk;

    // Recorded.
    std::vector<std::string> writes;
    std::vector<std::string> calls;
    // The counts callers asked for, not the amounts they got, so tests can check the request size.
    std::vector<std::uint32_t> readRequests;
    std::string openedDescription;

    // The count is filled in even when countResult is a failure; queueStatus treats its own count
    // the same way.
    int deviceCount(std::uint32_t& count) override {
        calls.push_back("deviceCount");
        count = static_cast<std::uint32_t>(devices.size());
        return countResult;
    }
    int description(std::uint32_t index, std::string& text) override {
        calls.push_back("description");
        if (index >= devices.size()) return kDeviceNotFound;
        text = devices[index].description;
        return kOk;
    }
    int serialNumber(std::uint32_t index, std::string& text) override {
        calls.push_back("serialNumber");
        if (index >= devices.size()) return kDeviceNotFound;
        text = devices[index].serial;
        return kOk;
    }
    int openByDescription(const std::string& description) override {
        calls.push_back("open " + description);
        // A scripted status is looked up first and beats the device list: with the device attached
        // and a status of 3 scripted, the open returns 3.
        const auto scripted = openResults.find(description);
        int status = kDeviceNotFound;
        if (scripted != openResults.end()) {
            status = scripted->second;
        } else if (std::any_of(devices.begin(), devices.end(),
                               [&](const FakeDevice& d) { return d.description == description; })) {
            status = kOk;
        }
        if (status == kOk) openedDescription = description;
        return status;
    }
    int reset() override { return record("reset"); }
    int setTimeouts(std::uint32_t readMs, std::uint32_t writeMs) override {
        return record("timeouts " + std::to_string(readMs) + " " + std::to_string(writeMs));
    }
    int setBaudRate(std::uint32_t baud) override { return record("baud " + std::to_string(baud)); }
    int setDataCharacteristics(std::uint8_t wordLength, std::uint8_t stopBits,
                               std::uint8_t parity) override {
        // The uint8_t arguments are promoted to int, so a word length of 8 is recorded as the
        // digit 8 and not as a control character.
        return record("data " + std::to_string(wordLength) + " " + std::to_string(stopBits) + " " +
                      std::to_string(parity));
    }
    int setFlowControl(std::uint16_t flow, std::uint8_t xon, std::uint8_t xoff) override {
        return record("flow " + std::to_string(flow) + " " + std::to_string(xon) + " " +
                      std::to_string(xoff));
    }
    int queueStatus(std::uint32_t& waiting) override {
        calls.push_back("queueStatus");
        waiting = reportedWaiting ? reportedWaiting : static_cast<std::uint32_t>(incoming.size());
        return queueResult;
    }
    int read(std::uint8_t* buffer, std::uint32_t count, std::uint32_t& got) override {
        calls.push_back("read");
        readRequests.push_back(count);
        // Gives what is there and does not wait: a request for 4 with 10 bytes waiting returns 4
        // and leaves 6, and an empty queue returns kOk with got at 0.
        got = static_cast<std::uint32_t>(std::min<std::size_t>(count, incoming.size()));
        std::memcpy(buffer, incoming.data(), got);
        incoming.erase(0, got);
        return kOk;
    }
    int write(const std::uint8_t* buffer, std::uint32_t count, std::uint32_t& written) override {
        calls.push_back("write");
        // The explicit length keeps zero bytes inside the recorded write.
        writes.emplace_back(reinterpret_cast<const char*>(buffer), count);
        written = count;
        return kOk;
    }
    int setLatencyTimer(std::uint8_t ms) override {
        return record("latency " + std::to_string(ms));
    }
    int setBitMode(std::uint8_t mask, std::uint8_t mode) override {
        return record("bitmode " + std::to_string(mask) + " " + std::to_string(mode));
    }
    int close() override {
        openedDescription.clear();
        return record("close");
    }

  private:
    int record(std::string call) {
        calls.push_back(std::move(call));
        return kOk;
    }
};

}  // namespace zk::test
