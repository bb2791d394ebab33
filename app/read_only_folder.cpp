#include "app/read_only_folder.h"

#include <QDir>
#include <QFileInfo>

namespace zk::app {

ReadOnlyFolder findReadOnlyFolder(const QString& executableFolder) {
    const QString exe = QDir::cleanPath(executableFolder);
    const QString shared = QDir::cleanPath(exe + "/../share/zelkor2");
    if (QFileInfo(shared).isDir()) return {shared, false};
    // An executable in a "bin" folder is installed; its files belong in ../share/zelkor2.
    if (QFileInfo(exe).fileName() == QLatin1String("bin")) return {shared, true};
    return {exe, false};
}

}  // namespace zk::app
