/*
 * Collects what a device check needs to know about the attached FTDI chips and the host. libftdi1
 * supplies the list of chips, sysfs and the device nodes supply the details of each, and libusb
 * and libftdi1 calls fill in a missing product id or description. The host facts include whether
 * the latest listing worked, so chips() has to run before host() for that fact to mean anything.
 */
#include "link/usb_inventory.h"

#include <ftdi.h>
#include <libusb.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

namespace zk {
namespace fs = std::filesystem;
namespace {

// A missing or unreadable file gives an empty string, because nothing is read into the line.
std::string firstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

int number(const fs::path& file) {
    try {
        // Text without a leading number makes stoi throw, so an absent file ends as -1. No real
        // bus or device number equals that, so folders without busnum, such as those of
        // interfaces, never match.
        return std::stoi(firstLine(file));
    } catch (...) {
        return -1;
    }
}

bool mayReadWrite(const std::string& path) {
    // The check uses the real user id, and a node that doesn't exist also counts as not
    // accessible.
    return ::access(path.c_str(), R_OK | W_OK) == 0;
}

// The USB device folder whose busnum/devnum match.
fs::path deviceFolder(const fs::path& devices, int bus, int address) {
    // With an error code passed in, a folder that can't be opened gives an empty loop instead of
    // an exception.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(devices, ec)) {
        const fs::path dir = entry.path();
        if (number(dir / "busnum") == bus && number(dir / "devnum") == address) return dir;
    }
    return {};
}

// The first ttyUSB* the serial driver made in one of the device's interfaces.
std::string ttyName(const fs::path& device) {
    std::error_code ec;
    for (const auto& iface : fs::directory_iterator(device, ec)) {
        // Interface folders have a colon in their names, as in "1-2:1.0"; the device's other
        // entries are passed over.
        if (iface.path().filename().string().find(':') == std::string::npos) continue;
        std::error_code inner;
        for (const auto& child : fs::directory_iterator(iface.path(), inner)) {
            const std::string name = child.path().filename().string();
            if (name.rfind("ttyUSB", 0) == 0) return name;
        }
    }
    return {};
}

unsigned hex(const fs::path& file) {
    try {
        // The id files hold bare hex digits: "0403" becomes 0x0403, which is 1027. A failure gives
        // 0, which chips() takes as a missing product id.
        return static_cast<unsigned>(std::stoul(firstLine(file), nullptr, 16));
    } catch (...) {
        return 0;
    }
}

}  // namespace

UsbSerialChip describeChip(const std::string& sysfsDevices, const std::string& devRoot, int bus,
                           int address) {
    UsbSerialChip chip;
    chip.bus = bus;
    chip.address = address;
    char node[64];
    // Numbers are padded to three digits: bus 1, address 7 gives "/bus/usb/001/007".
    std::snprintf(node, sizeof node, "/bus/usb/%03d/%03d", bus, address);
    chip.usbAccess = mayReadWrite(devRoot + node);
    const fs::path dir = deviceFolder(sysfsDevices, bus, address);
    // Bus, address and USB access are already filled in, so a chip without a sysfs folder is still
    // reported with those.
    if (dir.empty()) return chip;
    chip.description = firstLine(dir / "product");
    chip.serial = firstLine(dir / "serial");
    chip.vendor = static_cast<std::uint16_t>(hex(dir / "idVendor"));
    chip.product = static_cast<std::uint16_t>(hex(dir / "idProduct"));
    const std::string tty = ttyName(dir);
    if (!tty.empty()) {
        chip.ttyPath = devRoot + "/" + tty;
        chip.ttyAccess = mayReadWrite(chip.ttyPath);
    }
    return chip;
}

std::vector<UsbSerialChip> SystemUsbInventory::chips() {
    std::vector<UsbSerialChip> out;
    // The deleter frees the context on each way out, early returns included.
    std::unique_ptr<ftdi_context, void (*)(ftdi_context*)> context(ftdi_new(), ftdi_free);
    listed_ = context != nullptr;
    if (!context) return out;
    ftdi_device_list* list = nullptr;
    // Vendor and product 0 select libftdi1's list of FTDI's own ids.
    if (ftdi_usb_find_all(context.get(), &list, 0, 0) < 0) {
        listed_ = false;
        return out;
    }
    for (ftdi_device_list* node = list; node; node = node->next) {
        UsbSerialChip chip =
            describeChip("/sys/bus/usb/devices", "/dev", libusb_get_bus_number(node->dev),
                         libusb_get_device_address(node->dev));
        if (chip.product == 0) {
            libusb_device_descriptor descriptor{};
            // Needs no opened device, so the ids can be had even where this user lacks access.
            if (libusb_get_device_descriptor(node->dev, &descriptor) == 0) {
                chip.vendor = descriptor.idVendor;
                chip.product = descriptor.idProduct;
            }
        }
        // Reading strings this way opens the device, so it is tried only when sysfs gave no
        // description and the node is accessible.
        if (chip.description.empty() && chip.usbAccess) {
            char text[128] = {}, serial[128] = {};
            if (ftdi_usb_get_strings(context.get(), node->dev, nullptr, 0, text, sizeof text,
                                     serial, sizeof serial) >= 0) {
                chip.description = text;
                chip.serial = serial;
            }
        }
        out.push_back(std::move(chip));
    }
    // The records hold their own copies of the strings and numbers, so nothing refers to the list
    // any more.
    ftdi_list_free2(list);
    return out;
}

HostFacts SystemUsbInventory::host() {
    auto exists = [](const char* path) { return ::access(path, F_OK) == 0; };
    HostFacts facts;
    facts.usbListed = listed_;
    // A rule file in one of these folders is enough; once found, the later folders are not
    // checked.
    for (const char* dir : {"/etc/udev/rules.d/", "/lib/udev/rules.d/", "/usr/lib/udev/rules.d/"})
        facts.udevRuleInstalled =
            facts.udevRuleInstalled || exists((std::string(dir) + kUdevRuleName).c_str());
    facts.modemManager = exists("/usr/sbin/ModemManager");
    facts.brltty = exists("/usr/bin/brltty") || exists("/bin/brltty");
    return facts;
}

}  // namespace zk
