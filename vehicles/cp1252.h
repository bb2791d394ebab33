#pragma once
// Windows-1252, the code page of the vehicle data files: one byte per character. A character the
// code page cannot hold is written as "?" so the file stays one byte per character.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace zk::vehicles {

QString fromCp1252(QByteArrayView bytes);
QByteArray toCp1252(const QString& text);

}  // namespace zk::vehicles
