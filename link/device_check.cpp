/*
 * Turns one inventory snapshot into the text and verdict of the device check. Each chip gets a
 * headline; a chip whose description names a tester also gets lines on access and on who owns it,
 * while other chips are explained and passed over. Warnings about installed programs follow for
 * the whole host, then a result line that matches the verdict. The text and the verdict are
 * derived separately from the same access flags, so the two have to agree.
 */
#include "link/device_check.h"

#include <cstdio>

#include "link/supervisor.h"

namespace zk {
namespace {

// Compares the whole string, case included, so an empty description or one with extra characters
// is not a tester.
bool isTester(const std::string& description) {
    return description == kZelkorDescription || description == kVoltigaDescription;
}

// Text from the chip goes to a terminal: control characters must not reach it.
std::string printable(const std::string& text) {
    std::string out;
    // The unsigned type matters: where char is signed, bytes from 0x80 up would be negative, count
    // as below 0x20 and turn into question marks. As it is, UTF-8 text passes unchanged.
    for (unsigned char c : text) out += (c < 0x20 || c == 0x7f) ? '?' : static_cast<char>(c);
    return out;
}

std::string headline(std::size_t number, const UsbSerialChip& chip) {
    char ids[96];
    std::snprintf(ids, sizeof ids, " (USB %04x:%04x, bus %03d device %03d)", chip.vendor,
                  chip.product, chip.bus, chip.address);
    std::string line = "  " + std::to_string(number) + ". ";
    line += chip.description.empty() ? std::string("(description cannot be read)")
                                     : "\"" + printable(chip.description) + "\"";
    if (!chip.serial.empty()) line += ", serial number " + printable(chip.serial);
    return line + ids + "\n";
}

const char* kIndent = "     ";

// The first branch that applies wins: USB access, then an openable serial port, then a missing
// udev rule, then a rule that is present without effect. A port the user may not open falls
// through to the udev advice, because USB access alone is enough to connect.
std::string accessLines(const UsbSerialChip& chip, const HostFacts& host) {
    std::string out;
    if (chip.usbAccess) {
        out += std::string(kIndent) + "You may open it: zelkor2 can talk to this tester.\n";
    } else if (!chip.ttyPath.empty() && chip.ttyAccess) {
        out += std::string(kIndent) +
               "You may not open it over USB, but you may open its serial "
               "port " +
               chip.ttyPath + ": zelkor2 talks to the tester through that.\n";
    } else if (!host.udevRuleInstalled) {
        out += std::string(kIndent) + "You may not open it: the udev rule " + kUdevRuleName +
               " that gives you access is not installed.\n" + kIndent +
               "Fix: sudo apt install --reinstall zelkor2\n";
    } else {
        out += std::string(kIndent) + "You may not open it: the udev rule " + kUdevRuleName +
               " is installed but was not applied to this tester yet.\n" + kIndent +
               "Fix: unplug the tester and plug it in again, or run: sudo udevadm trigger "
               "--action=add --subsystem-match=usb --attr-match=idVendor=0403\n";
    }
    // Ownership is reported whatever the access result was. The takeover is promised only with USB
    // access; through the serial port, the kernel's driver stays in charge.
    if (!chip.ttyPath.empty()) {
        out += std::string(kIndent) + "The kernel's serial driver owns it as " + chip.ttyPath;
        out += chip.usbAccess ? "; zelkor2 takes it over when it connects.\n" : ".\n";
    } else {
        out +=
            std::string(kIndent) + "No kernel serial driver holds it (it has no /dev/ttyUSB*).\n";
    }
    return out;
}

// Must hold in exactly the cases of the first two branches of accessLines; otherwise the result
// line could contradict the advice printed for the same chip.
bool canOpen(const UsbSerialChip& chip) {
    return chip.usbAccess || (!chip.ttyPath.empty() && chip.ttyAccess);
}

std::string grabberLines(const HostFacts& host) {
    std::string out;
    if (host.modemManager) {
        out +=
            "ModemManager is installed. It probes serial ports and can disturb the tester's "
            "first messages when the kernel's serial driver owns the chip.\n"
            "  Fix: sudo systemctl disable --now ModemManager\n";
    }
    if (host.brltty) {
        out +=
            "brltty (braille display support) is installed. It can claim USB serial chips, so "
            "that no other program can use them.\n"
            "  Fix: sudo apt remove brltty\n";
    }
    // Empty here means neither program was found, so the section always says something.
    if (out.empty())
        out = "No program known to grab serial ports (ModemManager, brltty) is installed.\n";
    return out;
}

}  // namespace

DeviceCheck checkDevice(UsbInventory& inventory) {
    const std::vector<UsbSerialChip> chips = inventory.chips();
    const HostFacts host = inventory.host();
    DeviceCheck check;
    bool testerSeen = false, testerOpenable = false;
    // Being unable to list USB is told apart from an empty list only in the text. With no chips,
    // both end as NoneConnected and exit code 1.
    if (!host.usbListed) {
        check.text +=
            "The USB devices of this computer cannot be listed (no access to the USB "
            "bus).\n";
    } else if (chips.empty()) {
        check.text += "No FTDI USB-serial device is connected.\n";
    } else {
        check.text += "FTDI USB-serial devices:\n";
    }
    for (std::size_t i = 0; i < chips.size(); ++i) {
        const UsbSerialChip& chip = chips[i];
        // Numbers count every chip from 1, testers or not.
        check.text += headline(i + 1, chip);
        if (!isTester(chip.description)) {
            check.text +=
                std::string(kIndent) +
                (chip.description.empty()
                     ? "Its description cannot be read, so it is not known to be a tester.\n"
                     : "This is not a tester (a tester calls itself \"ZELKOR-II USB\" or "
                       "\"VOLTIGA 2 USB\").\n");
            // Without USB access, the missing rule may be why the description is unreadable, so
            // its fix is offered. The chip still does not count as a tester: if it is the only
            // one, the verdict stays NoneConnected.
            if (chip.description.empty() && !chip.usbAccess && !host.udevRuleInstalled) {
                check.text += std::string(kIndent) + "Fix: sudo apt install --reinstall zelkor2\n";
            }
            continue;
        }
        testerSeen = true;
        // One openable tester is enough: with one blocked and one openable, the verdict is CanOpen
        // and the exit code 0, though the blocked one still shows its fix.
        testerOpenable = testerOpenable || canOpen(chip);
        check.text += accessLines(chip, host);
    }
    check.text += grabberLines(host);
    if (testerOpenable) {
        check.verdict = DeviceVerdict::CanOpen;
        check.text += "Result: the tester can be opened. Start zelkor2.\n";
    } else if (testerSeen) {
        check.verdict = DeviceVerdict::CannotOpen;
        check.text +=
            "Result: a tester is connected but cannot be opened. Run the fix shown "
            "above.\n";
    } else {
        check.verdict = DeviceVerdict::NoneConnected;
        check.text +=
            "Result: no tester is connected. Connect the tester to this computer with "
            "its USB cable and switch it on.\n";
    }
    return check;
}

}  // namespace zk
