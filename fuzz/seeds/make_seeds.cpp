// Writes the starting inputs of every fuzz target, made by the program's own code and its
// simulated tester: OUTDIR/<target>/<name>. The kept corpora in fuzz/corpus/ began from these.
//   make_seeds OUTDIR
#include <QByteArray>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "guide/layout_file.h"
#include "history/journal_entry.h"
#include "history/kept_values.h"
#include "history/report_files.h"
#include "link/firmware_block.h"
#include "protocol/pages.h"
#include "recording/log_writer.h"
#include "sim/screw_command.h"
#include "sim/tester.h"
#include "sim/throttle_linkage.h"
#include "vacuum/block_decoder.h"
#include "vacuum/vacuum_snapshot.h"
#include "vehicles/vehicle_record.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using zk::sim::Options;

// Builds seed inputs by running the simulated tester and loader and the program's own writers, and
// lays the bytes out in the form the fuzz targets read. main() first sets the output folder, which
// put() depends on, and then makes the mode streams; the scope, setup and vacuum seeds are cut out
// of these, while the other groups stand alone. Prefix bytes, the order of tags and the place of
// the vacuum stream are agreements that must be kept by hand when either side changes.
fs::path g_out;
// Counts calls of put(), so a name written twice counts twice.
int g_written = 0;

void put(const std::string& target, const std::string& name, std::string_view bytes) {
    const fs::path dir = g_out / target;
    fs::create_directories(dir);
    // Binary mode keeps line ends and control bytes as given, and the temporary stream closes the
    // file at the end of the statement.
    std::ofstream(dir / name, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    ++g_written;
}
void put(const std::string& target, const std::string& name, const QByteArray& bytes) {
    // Passes the size along, so zero bytes inside the array do not end the seed early.
    put(target, name, std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

// What the tester sends after the commands, up to `length` of its time and `limit` bytes (cut
// after the last whole message).
std::string stream(Options options, const std::vector<std::string_view>& commands,
                   std::chrono::milliseconds length, std::size_t limit = 6000) {
    zk::sim::Tester tester(options);
    // A simulated clock that only the additions below move forward; nothing sleeps, so 20000 ms of
    // tester time is just 400 steps of 50 ms.
    zk::sim::TimePoint now{};
    std::string out;
    for (std::string_view c : commands) {
        tester.receive(std::string(c) + "\r", now);
        now += 20ms;
    }
    // The limit is tested before a step, so the last step may overshoot it; the cut below takes
    // care of that.
    for (auto t = 0ms; t < length && out.size() < limit; t += 50ms) {
        now += 50ms;
        out += tester.takeOutput(now);
    }
    if (out.size() > limit) {
        // Finds the last terminator that starts at or before the limit, so up to four bytes more
        // than the limit can stay. Without one, the text is cut at the limit itself.
        const auto end = out.rfind("#*#*", limit);
        out.resize(end == std::string::npos ? limit : end + 4);
    }
    return out;
}

// The messages of a stream, each from "*" through "#*#*".
std::vector<std::string> messages(const std::string& s) {
    std::vector<std::string> found;
    std::size_t at = 0;
    for (;;) {
        const auto start = s.find('*', at);
        const auto end = s.find("#*#*", start);
        // With no star left, start is npos and the search from there gives npos as well. A last
        // message without its terminator is dropped.
        if (start == std::string::npos || end == std::string::npos) break;
        found.push_back(s.substr(start, end + 4 - start));
        at = end + 4;
    }
    return found;
}

struct ModeStream {
    const char* name;
    std::vector<std::string_view> commands;
    std::chrono::milliseconds length;
    // Used only for the dispatch seed, where it is shifted above the three flag bits of the first
    // byte.
    zk::Page page;
};

std::vector<std::pair<std::string, std::string>> modeStreams() {
    const std::vector<ModeStream> modes = {
        {"start", {"M99", "ON1", "PERS 3"}, 300ms, zk::Page::info},
        {"vacuum", {"M11"}, 400ms, zk::Page::anzeigeunterdruck},
        {"vacuum_fixed", {"M11", "FIX- 2"}, 400ms, zk::Page::differenzdruck},
        {"sync_log", {"M11", "M110"}, 400ms, zk::Page::synchronlog},
        {"motronic_read", {"M02", "M20"}, 20000ms, zk::Page::motroniclesen2},
        {"motronic_clear", {"M03", "M30"}, 6000ms, zk::Page::Motronic_reset_2},
        {"abs_read", {"M05", "M400"}, 9000ms, zk::Page::abslesen2},
        {"abs_clear", {"M06", "M500"}, 6000ms, zk::Page::absclear1},
        {"throttle", {"M04", "M600"}, 2000ms, zk::Page::drosselklappenpoti2},
        {"voltmeter", {"M07"}, 1000ms, zk::Page::Voltage},
        {"scope", {"M08", "TRI 1 300", "OST 3", "STB +"}, 800ms, zk::Page::Oszi},
        {"setup", {"M09", "SET 3 100", "SET 4 1", "PERS 5 Werkstatt"}, 500ms, zk::Page::setup},
        {"dwell", {"M10"}, 1000ms, zk::Page::schliesswinkel},
        {"thermometer", {"M12"}, 1000ms, zk::Page::Temperatur},
        {"brake_fluid", {"M13"}, 1000ms, zk::Page::Bremstest},
        {"upload", {"UPL", "}}}", "M99"}, 300ms, zk::Page::update},
    };
    std::vector<std::pair<std::string, std::string>> all;
    for (const ModeStream& m : modes) {
        Options options;
        options.channels = 4;
        const std::string s = stream(options, m.commands, m.length);
        all.emplace_back(m.name, s);
        // The dispatcher's first byte: the page the program shows.
        put("fuzz_dispatch", m.name, std::string(1, char(int(m.page) << 3)) + s);
        // This target looks for messages from the first byte on, so the stream goes in without a
        // prefix.
        put("fuzz_fault_memory", m.name, s);
        // Framing: pieces of 65 bytes, as a poll would bring them.
        std::string framed;
        // The framing target reads the first byte of a step as 1 * 64 + 1 = 65 bytes, and a second
        // byte of 1 as "vehicle page not shown". A shorter last piece is fine, since the target
        // takes no more than what is left.
        for (std::size_t at = 0; at < s.size(); at += 65)
            framed += std::string("\x01\x01") + s.substr(at, 65);
        put("fuzz_framing", m.name, framed);
    }
    // A noisy link: junk between messages and messages split into delayed pieces.
    Options noisy;
    noisy.channels = 3;
    noisy.junk = 0.3;
    noisy.split = true;
    const std::string s = stream(noisy, {"M11"}, 400ms);
    // The explicit length 2 keeps the zero byte, at which a plain literal would end. That zero
    // shows the vehicle page, and after the first 65 bytes the stream's own bytes serve as lengths
    // and flags.
    put("fuzz_framing", "vacuum_noisy", std::string("\x01\x00", 2) + s);
    // 3 << 3 is 24: page index 3 with all three state flags off.
    put("fuzz_dispatch", "vacuum_noisy", std::string(1, char(3 << 3)) + s);
    return all;
}

void scopeAndSetup(const std::vector<std::pair<std::string, std::string>>& streams) {
    constexpr std::string_view kTags[] = {"*M08", "*SETOSZI", "*STB", "*PERSO", "*M09", "*M09_1"};
    // Runs on across all streams, so it keeps the names distinct and caps the whole set at 25
    // seeds, numbered 0 to 24.
    int n = 0;
    for (const auto& [name, s] : streams)
        for (const std::string& m : messages(s))
            for (std::size_t t = 0; t < std::size(kTags); ++t) {
                // The newline makes the match exact: "*M09_1" does not pass for "*M09".
                const std::string head = std::string(kTags[t]) + "\n";
                if (m.compare(0, head.size(), head) != 0 || n > 24) continue;
                // The target puts the tag and newline back itself, so the seed holds only the
                // tag's index and the body.
                put("fuzz_scope_setup", name + "_" + std::to_string(n++),
                    std::string(1, char(t)) + m.substr(head.size()));
            }
}

// Live blocks as the tester sends them, their recording lines, a recording written by the
// program's writer, and a journal of vacuum states kept from them.
void vacuum(const std::vector<std::pair<std::string, std::string>>& streams) {
    // Index 1 is the "vacuum" mode, second in modeStreams(); an entry placed ahead of it would
    // hand this function another mode's messages.
    const std::string& live = streams[1].second;
    zk::vacuum::ChannelState state;
    std::vector<std::string> lines;
    for (const std::string& m : messages(live)) {
        if (m.rfind("*CHA", 0) != 0) continue;
        // One state goes through all the calls and ends up in the snapshot below, so the blocks
        // are decoded in stream order.
        const auto block = zk::vacuum::decodeLiveBlock(m, state, true);
        if (block.outcome != zk::vacuum::BlockOutcome::Decoded) continue;
        // The number of lines so far is both the cap and the name, so live_0 and line_0 come from
        // the same block. Later blocks are still collected for the recording.
        if (lines.size() < 3) {
            put("fuzz_vacuum_decoders", "live_" + std::to_string(lines.size()), m);
            put("fuzz_vacuum_decoders", "line_" + std::to_string(lines.size()), block.recordLine);
        }
        lines.push_back(block.recordLine);
    }
    QTemporaryDir dir;
    const std::string path = dir.filePath("ZELKOR-II_LOG_2026-12-18_10_00_00.zlg").toStdString();
    zk::recording::RecordingWriter writer([](int) { return 0; });
    writer.open(path);
    for (std::size_t i = 0; i < lines.size() && i < 6; ++i) writer.writeLine(lines[i]);
    // Closed before the file is read back, so the seed holds the finished recording.
    writer.close();
    std::ifstream in(path, std::ios::binary);
    const std::string recording((std::istreambuf_iterator<char>(in)), {});
    put("fuzz_recording", "recording", recording);

    namespace h = zk::history;
    // The peaks and the activity come from "*MAX" and "*CHON", which the pipeline reads.
    state.activity = {250, 250, 250, 250};
    state.maximum = {182, 176, 185, 179};
    const auto snapshot = zk::vacuum::snapshotOf(state, 1180, false);
    h::KeptState kept = h::keptStateOf(snapshot, false);
    QByteArray journal;
    // Each entry is written twice: alone as a seed of its own, and appended to the journal that
    // becomes History.jsonl. The minute is part of the seed's name, which keeps the two Reading
    // entries apart.
    const auto entry = [&](h::EntryKind kind, QJsonObject values, int minute) {
        h::Entry e;
        e.kind = kind;
        e.time = h::wallClock(QDateTime(QDate(2026, 12, 18), QTime(10, minute, 5)));
        e.values = std::move(values);
        const QByteArray line = h::formatLine(e);
        put("fuzz_history_journal", std::string(h::kindName(kind)) + std::to_string(minute), line);
        journal += line;
    };
    entry(h::EntryKind::Before, h::toJson(kept), 1);
    // Screws are added only now, after the Before entry has been written, so that the After entry
    // carries the linked layout into the journal target's screw checks.
    kept.screws = h::keptScrewsOf(zk::guide::linkedFourLayout(), kept);
    kept.guided = true;
    entry(h::EntryKind::After, h::toJson(kept), 2);
    entry(h::EntryKind::Faults,
          h::toJson(h::KeptFaults{h::FaultList::MotronicRead,
                                  {"12 Drosselklappenschalter", "21 Lambdasonde"}}),
          3);
    zk::modes::InstrumentReading reading;
    reading.instrument = zk::modes::Instrument::BrakeFluid;
    reading.value = "85,3";
    reading.verdict = "Wechseln";
    entry(h::EntryKind::Reading, h::toJson(h::keptReadingOf(reading)), 4);
    reading.instrument = zk::modes::Instrument::Voltmeter;
    reading.value = "13,35";
    reading.unit = "V";
    // The reading object is reused; without this the voltage entry would carry the verdict on the
    // brake fluid.
    reading.verdict.clear();
    entry(h::EntryKind::Reading, h::toJson(h::keptReadingOf(reading)), 5);
    put("fuzz_history_journal", "History.jsonl", journal);
}

void files() {
    namespace g = zk::guide;
    put("fuzz_guide_layout", "two", g::formatLayout(g::twoCylinderLayout()));
    put("fuzz_guide_layout", "bypass", g::formatLayout(g::bypassLayout(4, 1)));
    put("fuzz_guide_layout", "linked", g::formatLayout(g::linkedFourLayout()));
    g::ScrewLayout custom = g::bypassLayout(3, 2);
    // Marked as custom together with the renamed screw, so this seed differs from the built-in
    // layouts in both preset and name.
    custom.preset = g::Preset::Custom;
    custom.screws[0].name = "Gaszug links";
    put("fuzz_guide_layout", "custom", g::formatLayout(custom));

    zk::vehicles::VehicleRecord car{
        QStringLiteral("Golf II GTI"),   QStringLiteral("WVWZZZ1GZJW123456"),
        QStringLiteral("1988"),          QStringLiteral("Tornadorot"),
        QStringLiteral("Jürgen Müller"), QStringLiteral("B-ZK 1988"),
        zk::vehicles::kindLine(true),    {"Zahnriemen neu", "", "Öl 5W-40"}};
    put("fuzz_vehicle_record", "car", zk::vehicles::formatRecord(car));
    // The sparse counterpart to the car: only model and kind are set, and the other fields keep
    // their defaults.
    zk::vehicles::VehicleRecord bike;
    bike.model = QStringLiteral("R 100 RS");
    bike.kind = zk::vehicles::kindLine(false);
    put("fuzz_vehicle_record", "bike", zk::vehicles::formatRecord(bike));

    QTemporaryDir dir;
    zk::history::writeReportNotes(
        dir.path(),
        {QStringLiteral("123.456 km"), QStringLiteral("Vergaser synchronisiert\nZündung geprüft"),
         QStringLiteral("Luftfilter bald wechseln")});
    // The writer was given only the folder, so this relative path has to match the place where it
    // puts the notes.
    QFile notes(dir.filePath("Report/Notes.json"));
    if (!notes.open(QIODevice::ReadOnly)) std::fprintf(stderr, "make_seeds: no notes file\n");
    put("fuzz_history_report_notes", "Notes.json", notes.readAll());
}

// Stores the commands themselves, not the tester's replies as modeStreams() does, each ended by
// "\r" just as stream() sends them.
void simulator() {
    put("fuzz_sim_tester", "vacuum", std::string("\x03\x00", 2) + "ON1\rM11\rFIX- 2\rM110\rM99\r");
    put("fuzz_sim_tester", "faults", std::string("\x01\x01", 2) + "M02\rM20\rM99\rM05\rM400\r");
    put("fuzz_sim_tester", "scope",
        std::string("\x00\x02", 2) + "M08\rTRI 1 300\rTRI 2 0\rSTB +\r");
    put("fuzz_sim_tester", "setup", std::string("\x00\x00", 2) + "M09\rSET 3 100\rPERS 5 Abc\r");
    put("fuzz_sim_tester", "upload", std::string("\x00\x00", 2) + "UPL\r}}}\rM99\r");

    // Taking the names from the linkage keeps the commands in step with the screws it really has.
    const auto names = zk::sim::ThrottleLinkage::linkedFour().names();
    std::string commands = "# the linked four\n";
    for (const std::string& name : names) commands += "turn screw " + name + " by 1,5\n";
    // Variations on the plain form: capitals, a negative amount with a point for the comma, an
    // empty line, and a screw name not taken from the linkage.
    commands += "TURN SCREW " + names.front() + " BY -0.25\n\nturn screw X by 30\n";
    put("fuzz_sim_screw_command", "linked", std::string(1, char(7)) + commands);
}

// A firmware file scrambled by the program's writer, then what the simulated loader answers to
// the blocks of its image.
void firmware() {
    // The size must be a multiple of 64, because the firmware target reads the file's length as
    // its first byte times 64.
    std::vector<std::uint8_t> raw(640);
    // The product wraps at 256: byte 36 is 252 and byte 37 is 3.
    for (std::size_t i = 0; i < raw.size(); ++i) raw[i] = std::uint8_t(i * 7);
    const std::string version = "VERSION=V2.4";
    // Overwrites bytes 16 to 27 in place, so the image keeps its 640 bytes.
    std::copy(version.begin(), version.end(), raw.begin() + 16);
    QTemporaryDir dir;
    const fs::path path = dir.filePath("ZELKOR.V2").toStdString();
    zk::firmware::writeFirmwareFile(path, raw, zk::firmware::kDefaultFileKey);
    std::ifstream in(path, std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), {});

    // Blocks are numbered from 1, so 0 names none of them, while 3 names the third.
    for (int failBlock : {0, 3}) {
        zk::sim::Loader loader({.silent = false, .failBlock = failBlock, .failByte = 0x19});
        loader.enter();
        loader.arm();
        loader.start();
        std::string answers = loader.feed('{');
        // The bound is the number of whole blocks plus one, the same limit the target enforces;
        // the block marked last ends the loop before that if it comes sooner.
        for (std::uint32_t n = 1; n <= raw.size() / zk::firmware::kBlockData + 1; ++n) {
            const auto block = zk::firmware::encodeBlock(raw, n);
            for (std::uint8_t b : block.bytes) answers += loader.feed(b);
            if (block.last) break;
        }
        answers += loader.feed(0x04);
        // 640 / 64 gives a first byte of 10, so the target takes the next 640 bytes as the file
        // and everything after them as the loader's answers. This relies on the written file being
        // as long as the raw image.
        put("fuzz_firmware", "upload_" + std::to_string(failBlock),
            std::string(1, char(raw.size() / 64)) + file + answers);
    }
}

// The shipped language documents, one window's section at a time in pieces of at most 40 lines:
// small inputs keep the fuzzer fast, and every piece still starts with its window.
void languages(const char* languageFolder) {
    for (const auto& entry : fs::recursive_directory_iterator(languageFolder)) {
        if (entry.path().extension() != ".lang") continue;
        // The folder name goes in front because documents in different folders may share a file
        // name and would overwrite each other.
        const std::string stem =
            entry.path().parent_path().filename().string() + "_" + entry.path().stem().string();
        std::ifstream in(entry.path());
        std::string line, window, piece;
        int lines = 0, pieces = 0;
        // Writes the piece if it has any lines, then starts the next one with the current window.
        // A window without lines therefore gives no seed and uses up no number.
        const auto flush = [&] {
            if (lines > 0)
                put("fuzz_language_document", stem + "_" + std::to_string(pieces++), piece);
            piece = window;
            lines = 0;
        };
        while (std::getline(in, line)) {
            if (line.rfind('[', 0) == 0) {
                // Must come before the window changes, as the collected lines belong to the old
                // one. The piece is then set again, since flush() has just begun it with the old
                // window.
                flush();
                window = line + "\n";
                piece = window;
                continue;
            }
            piece += line + "\n";
            // A section of 95 lines becomes pieces of 40, 40 and 15; the window line itself is not
            // counted.
            if (++lines == 40) flush();
        }
        // No window line follows the last section, so its remaining lines are written here.
        flush();
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_seeds OUTDIR LANGUAGE_FOLDER\n");
        return 2;
    }
    g_out = argv[1];
    // Made once and shared by the next two calls, so the tester runs a single time for each mode.
    const auto streams = modeStreams();
    scopeAndSetup(streams);
    vacuum(streams);
    files();
    simulator();
    firmware();
    languages(argv[2]);
    std::printf("make_seeds: %d files in %s\n", g_written, argv[1]);
    return 0;
}
