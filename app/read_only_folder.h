#pragma once
// Where the program finds the files it only reads (language files, help documents, the loader's
// files): beside the executable when it runs from the build folder, and in ../share/zelkor2 when
// it is installed (executable in <prefix>/bin).
#include <QString>

namespace zk::app {

struct ReadOnlyFolder {
    QString path;          // the folder to read from (also set when it is missing, for the message)
    bool missing = false;  // the installed folder is missing (start_messages.h words it)
};

ReadOnlyFolder findReadOnlyFolder(const QString& executableFolder);

}  // namespace zk::app
