/*
 * Turns the argument list into a CommandLine value and holds the usage text. The parser walks the
 * arguments once, past the program name, and reports problems only through the error field; it
 * prints nothing and does not exit. Callers have to look at error before the other fields, since
 * these may be half filled when it is set. Qt's own options are stepped over because main hands
 * the same arguments to QApplication later.
 */
#include "app/command_line.h"

namespace zk::app {

namespace {
// Options whose value is a separate argument: the parser passes over two arguments for one of
// these, but over one for a flag from the list below.
bool isQtOptionWithValue(const QString& a) {
    static const QStringList kOptions{"-platform",        "-platformpluginpath",
                                      "-platformtheme",   "-plugin",
                                      "-qwindowgeometry", "-qwindowicon",
                                      "-qwindowtitle",    "-style",
                                      "-stylesheet",      "-display",
                                      "-geometry",        "-title",
                                      "-session"};
    return kOptions.contains(a);
}
bool isQtFlag(const QString& a) {
    static const QStringList kFlags{"-reverse", "-widgetcount", "-nograb", "-dograb", "-sync"};
    return kFlags.contains(a);
}
}  // namespace

CommandLine parseCommandLine(const QStringList& args) {
    CommandLine cl;
    bool sawFixed = false;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == "--simulate") {
            // The link chosen so far reveals the conflict, and the port branch makes the mirrored
            // test, so either order of the two options is caught. The loop goes on, and a later
            // problem replaces this message.
            if (cl.link == CommandLine::Link::Port)
                cl.error = "--simulate and --port exclude each other";
            cl.link = CommandLine::Link::Simulate;
        } else if (a == "--port" || a.startsWith("--port=")) {
            QString path;
            if (a == "--port") {
                if (i + 1 >= args.size()) {
                    cl.error = "--port needs a path";
                    break;
                }
                path = args[++i];
            } else {
                // Drops the seven characters of "--port=": "--port=/dev/ttyUSB0" leaves
                // "/dev/ttyUSB0", and a bare "--port=" leaves an empty path, which is refused
                // below.
                path = a.mid(7);
            }
            if (path.isEmpty()) cl.error = "--port needs a path";
            if (cl.link == CommandLine::Link::Simulate)
                cl.error = "--simulate and --port exclude each other";
            cl.link = CommandLine::Link::Port;
            cl.port = path;
        } else if (a == "--export-csv" || a == "--fixed") {
            if (i + 1 >= args.size() || args[i + 1].isEmpty()) {
                cl.error = a + " needs a value";
                break;
            }
            const QString value = args[++i];
            if (a == "--export-csv") {
                cl.exportCsv = value;
                continue;
            }
            bool ok = false;
            cl.fixedChannel = value.toInt(&ok);
            // toInt clears ok for text such as "2x" and returns 0, which would otherwise pass as a
            // valid channel.
            if (!ok || cl.fixedChannel < 0 || cl.fixedChannel > 4) {
                cl.error = "--fixed needs a channel from 0 to 4";
                break;
            }
            sawFixed = true;
        } else if (a == "--help" || a == "-h") {
            cl.help = true;
        } else if (a == "--version" || a == "-v") {
            cl.version = true;
        } else if (a == "--check-device") {
            cl.checkDevice = true;
        } else if (isQtOptionWithValue(a)) {
            ++i;  // Qt's own options are for QApplication
        } else if (isQtFlag(a)) {
            continue;
        } else {
            cl.error = "unknown option: " + a;
            break;
        }
    }
    // Checked after the loop so that --fixed may come before --export-csv. The separate flag is
    // needed because "--fixed 0" leaves the field at its default; an earlier error is kept.
    if (cl.error.isEmpty() && sawFixed && cl.exportCsv.isEmpty())
        cl.error = "--fixed only goes with --export-csv";
    return cl;
}

// main prints this to standard output for --help and to standard error after a bad command line.
QString usageText() {
    return QStringLiteral(
        "usage: zelkor2 [--simulate | --port PATH] [--help] [--version] [--check-device]\n"
        "       zelkor2 --export-csv FILE.zlg [--fixed N]\n"
        "\n"
        "  (no option)   find the tester on USB (libftdi1), then among the serial ports\n"
        "  --simulate    talk to the built-in simulated tester\n"
        "  --port PATH   talk to the tester on the serial port PATH (a ttyUSB device or a\n"
        "                pseudo-terminal, e.g. one opened by zelkor2-sim)\n"
        "  --help        show this text\n"
        "  --version     show the program version\n"
        "  --check-device\n"
        "                say why the tester is or is not found (USB devices, access rights,\n"
        "                serial driver); exit 0 when it can be opened, 1 when none is\n"
        "                connected, 2 when one is there but cannot be opened\n"

        "  --export-csv FILE.zlg  write the recording as a table (CSV) to standard output,\n"
        "                no window needed; --fixed N takes channel N (1..4) as the fixed\n"
        "                reference from the start (0, the default, is none)\n");
}

}  // namespace zk::app
