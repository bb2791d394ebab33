#pragma once
// The program's shared state flags, in one small object handed to those who need them.
// The flags with an indicator lamp are only displayed by that lamp.
#include <atomic>
#include <string>

namespace zk {

struct AppState {
    std::atomic<bool> deviceOpen{false};  // the tester's link is open; read by the firmware worker
    std::string deviceSerialNumber;       // found by the last scan
    bool justConnected = false;           // the next "*M100" sends the first-contact queries
    std::atomic<bool> uploadRunning{false};  // read by the firmware worker
    bool recordingActive = false;            // JvLED3
    bool playbackActive = false;             // JvLED12
    bool displayPaused = false;              // JvLED1
    bool syncLogHold = false;                // JvLED2
    bool scopeHold = false;                  // JvLED4
    bool temperatureHold = false;            // JvLED5
};

}  // namespace zk
