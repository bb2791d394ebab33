#pragma once
// Every command text the program sends to the tester, formed in one place. The link adds the
// carriage return; these are the bare texts. Numbers go out in decimal without sign or leading
// zeros; a negative number is sent as 0.
#include <string>
#include <string_view>

namespace zk::cmd {

// Main menu, version and sign-off.
inline constexpr std::string_view kMainMenu = "M99";         // answered with "*M100"
inline constexpr std::string_view kSoftwareVersion = "ON1";  // answered with "*ON1"
inline constexpr std::string_view kSignOff = "ON0";
inline constexpr std::string_view kDisconnect = "NAC";
inline constexpr std::string_view kVersionQuery = "VER";
inline constexpr std::string_view kUpload = "UPL";

// Firmware update: "}}}" when the upload starts, "{" calls the loader, the single byte 0x04 after
// the last block, the single byte 0x18 answers a loader error.
inline constexpr std::string_view kUploadStart = "}}}";
inline constexpr std::string_view kLoaderCall = "{";
inline constexpr std::string_view kLoaderEnd = "\x04";
inline constexpr std::string_view kLoaderCancel = "\x18";

// Mode requests.
inline constexpr std::string_view kMotronicRead = "M02";
inline constexpr std::string_view kMotronicClear = "M03";
inline constexpr std::string_view kAbsRead = "M04";
inline constexpr std::string_view kAbsClear = "M05";
inline constexpr std::string_view kThrottlePoti = "M06";
inline constexpr std::string_view kVoltmeter = "M07";
inline constexpr std::string_view kScope = "M08";
inline constexpr std::string_view kSetup = "M09";
inline constexpr std::string_view kDwell = "M10";
inline constexpr std::string_view kVacuum = "M11";
inline constexpr std::string_view kTemperature = "M12";
inline constexpr std::string_view kBrakeFluid = "M13";
inline constexpr std::string_view kMotronicReadContinue = "M20";
inline constexpr std::string_view kMotronicClearContinue = "M30";
inline constexpr std::string_view kAbsReadContinue = "M400";
inline constexpr std::string_view kAbsClearContinue = "M500";
inline constexpr std::string_view kThrottlePotiContinue = "M600";
inline constexpr std::string_view kSyncLog = "M110";

// Personalisation.
inline constexpr std::string_view kPersonaliseOff = "PERS 0";
inline constexpr std::string_view kPersonaliseOn = "PERS 1";
inline constexpr std::string_view kPersonaliseQuery = "PERS 3";  // answered with "*PERSO"

// "FIX- n": fixed intake channel, 0 = none.
std::string fix(int channel);
// "OST n": oscilloscope timebase code 1 to 5.
std::string timebase(int code);
// "TRI 1 v": trigger level in counts.
std::string triggerLevel(int level);
// "TRI 2 1" / "TRI 2 0".
std::string_view triggerAuto(bool on);
// "TRI 3 +" / "TRI 3 -".
std::string_view triggerSlope(bool rising);
// "TIM 1 v", "TIM 2 d" (d = 8, 64, 256 or 1024), "TIM 3 v".
std::string timing1(int value);
std::string timingDivider(int divider);
std::string timing3(int value);
// "FILTER k 1" / "FILTER k 0", k = 1 to 3.
std::string filter(int k, bool on);
// "STB +" / "STB -".
std::string_view stbStep(bool up);
// "SET 1 v" brightness, "SET 2 v" contrast.
std::string setBrightness(int value);
std::string setContrast(int value);
// "SET 3 0" lines / "SET 3 1" dots; "SET 4 0" normal / "SET 4 1" inverse.
std::string_view setDots(bool dots);
std::string_view setInverse(bool inverse);
// "PERS 5 " .. "PERS 8 " for line k = 1 to 4: the line's 20 characters (cut after the 20th,
// filled up with 0x0E, every blank sent as 0x0E) as two halves of 10 separated by one blank.
std::string persLine(int k, std::string_view text);

inline constexpr char kPersBlank = '\x0E';

}  // namespace zk::cmd
