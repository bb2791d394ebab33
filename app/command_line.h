#pragma once
// zelkor2 [--simulate | --port PATH] [--help] [--version] [--check-device]
#include <QString>
#include <QStringList>

namespace zk::app {

struct CommandLine {
    enum class Link { Auto, Simulate, Port } link = Link::Auto;
    QString port;
    bool help = false;
    bool version = false;
    bool checkDevice = false;  // report why the tester is (not) found, no window
    QString error;             // non-empty: print usage and exit 2
};

CommandLine parseCommandLine(const QStringList& arguments);
QString usageText();

}  // namespace zk::app
