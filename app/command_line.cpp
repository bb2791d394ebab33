#include "app/command_line.h"

namespace zk::app {

namespace {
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
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == "--simulate") {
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
                path = a.mid(7);
            }
            if (path.isEmpty()) cl.error = "--port needs a path";
            if (cl.link == CommandLine::Link::Simulate)
                cl.error = "--simulate and --port exclude each other";
            cl.link = CommandLine::Link::Port;
            cl.port = path;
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
    return cl;
}

QString usageText() {
    return QStringLiteral(
        "usage: zelkor2 [--simulate | --port PATH] [--help] [--version] [--check-device]\n"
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
        "                connected, 2 when one is there but cannot be opened\n");
}

}  // namespace zk::app
