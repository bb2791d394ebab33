#include "remote/request_head.h"

namespace zk::remote {

RequestHead readRequestHead(QByteArrayView bytes) {
    RequestHead head;
    const qsizetype end = bytes.indexOf(QByteArrayView("\r\n\r\n"));
    if (end < 0) return head;
    head.complete = true;
    const QByteArray text = bytes.first(end).toByteArray();
    const QList<QByteArray> lines = text.split('\n');
    const QList<QByteArray> words = lines.front().trimmed().split(' ');
    if (words.size() >= 2) head.target = QUrl::fromEncoded(words[1]);
    for (qsizetype i = 1; i < lines.size(); ++i)
        if (lines[i].toLower().startsWith("upgrade:")) head.upgrade = true;
    return head;
}

}  // namespace zk::remote
