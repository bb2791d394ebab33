#pragma once
// The calls the program makes on an open FTDI device, behind a thin seam: libftdi1 in the
// program, a recording fake in tests. Results follow libftdi1: negative is a failure.
#include <cstdint>

namespace zk {

class FtdiPort {
  public:
    virtual ~FtdiPort() = default;

    // Returns the number of bytes read (0 when none came within the USB time-out).
    virtual int readData(std::uint8_t* buffer, int size) = 0;
    virtual int writeData(const std::uint8_t* buffer, int size) = 0;
    virtual int usbReset() = 0;
    virtual int setBaudrate(int baud) = 0;
    // wordLength 7 or 8, stopBits 0..2 (1, 1.5, 2), parity 0..4 (none, odd, even, mark, space).
    virtual int setLineProperty(int wordLength, int stopBits, int parity) = 0;
    // 0 none, 1 RTS/CTS, 2 DTR/DSR, 3 XON/XOFF.
    virtual int setFlowControl(int kind) = 0;
    virtual int setLatencyTimer(std::uint8_t ms) = 0;
    virtual int setBitmode(std::uint8_t mask, std::uint8_t mode) = 0;
    virtual void setWriteTimeout(int ms) = 0;
};

}  // namespace zk
