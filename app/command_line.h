#pragma once
// zelkor2 [--simulate | --port PATH] [--help] [--version] [--check-device]
//         | --export-csv FILE.zlg [--fixed N]
#include <QString>
#include <QStringList>

namespace zk::app {

struct CommandLine {
    enum class Link { Auto, Simulate, Port } link = Link::Auto;
    QString port;
    bool help = false;
    bool version = false;
    bool checkDevice = false;  // report why the tester is (not) found, no window
    QString exportCsv;         // non-empty: write the recording's table to stdout, no window
    int fixedChannel = 0;      // --fixed N (0..4), only with --export-csv
    QString error;             // non-empty: print usage and exit 2
};

CommandLine parseCommandLine(const QStringList& arguments);
QString usageText();

}  // namespace zk::app
