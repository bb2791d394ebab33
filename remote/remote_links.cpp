#include "remote/remote_links.h"

#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#if defined(__linux__)
#include <linux/sockios.h>
#include <linux/tcp.h>
#endif

#include "remote/access_token.h"
#include "remote/request_head.h"

namespace zk::remote {

qint64 RemoteLink::nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

RemoteLink::RemoteLink(const QByteArray& token, QObject* parent)
    : QTcpSocket(parent), token_(token), moved_(nowMs()) {
    connect(this, &QIODevice::readyRead, this, &RemoteLink::count);
    connect(this, &QIODevice::bytesWritten, this, &RemoteLink::moved);
    deadline_.setSingleShot(true);
    deadline_.setInterval(kRequestSeconds * 1000);
    connect(&deadline_, &QTimer::timeout, this, &RemoteLink::expire);
    deadline_.start();
}

void RemoteLink::requestDone() {
    open_ended_ = false;  // requests behind it were split and counted already
    open_count_ = 0;
    moved();
}

void RemoteLink::becomeStream() {
    stream_ = true;
    deadline_.stop();
    setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, kStreamSendBufferBytes);
    setSocketOption(QAbstractSocket::LowDelayOption, 1);  // an update leaves at once, whole
    moved();
    markAlive();
}

qint64 RemoteLink::unsentBytes() const {
    qint64 unsent = bytesToWrite();
#if defined(__linux__) && defined(SIOCOUTQNSD)
    int queued = 0;
    if (socketDescriptor() >= 0 && ::ioctl(int(socketDescriptor()), SIOCOUTQNSD, &queued) == 0)
        unsent += queued;
#endif
    return unsent;
}

bool RemoteLink::busy() const {
    if (bytesAvailable() > 0 || unsentBytes() > 0) return true;
#if defined(__linux__)
    int unread = 0;
    if (socketDescriptor() >= 0 && ::ioctl(int(socketDescriptor()), FIONREAD, &unread) == 0)
        return unread > 0;
#endif
    return false;
}

void RemoteLink::moved() {
    moved_ = nowMs();
    if (!stream_) deadline_.start(kRequestSeconds * 1000);
}

// The other side acknowledged more bytes since last time: it took them, the link moves.
void RemoteLink::noteAcknowledged() {
#if defined(__linux__)
    tcp_info info{};
    socklen_t size = sizeof info;
    if (socketDescriptor() < 0 ||
        ::getsockopt(int(socketDescriptor()), IPPROTO_TCP, TCP_INFO, &info, &size) != 0 ||
        size < offsetof(tcp_info, tcpi_bytes_acked) + sizeof info.tcpi_bytes_acked)
        return;
    if (info.tcpi_bytes_acked > acknowledged_) {
        acknowledged_ = info.tcpi_bytes_acked;
        moved_ = nowMs();
    }
#endif
}

// Nothing came or nothing moved in time: the link goes. What it still owes is dropped, since the
// other side does not take it. An answer the other side still takes in, however slowly, goes on.
void RemoteLink::expire() {
    if (stream_) return;
    noteAcknowledged();
    const qint64 since = nowMs() - moved_;
    if (since < kRequestSeconds * 1000) {
        deadline_.start(int(kRequestSeconds * 1000 - since));
        return;
    }
    if (bytesToWrite() == 0)
        disconnectFromHost();
    else
        abort();
}

// Qt's handler, connected after this one, reads every fragment whole: what is available now is
// what came since.
void RemoteLink::count() {
    take(peek(bytesAvailable()));
}

// Splits the fresh bytes into requests: a head up to its empty line, then its body. Each request
// is counted on its own, so many small ones sent together pass as they would one by one.
void RemoteLink::take(QByteArrayView fresh) {
    static const QByteArray tooLarge = "413 Payload Too Large";
    qsizetype at = 0;
    while (at < fresh.size()) {
        const qsizetype left = fresh.size() - at;
        if (open_ended_) {
            open_count_ += left;
            if (open_count_ > kMaxRequestBytes) refuse(tooLarge);
            return;
        }
        if (body_left_ > 0) {
            const qint64 skip = std::min<qint64>(body_left_, left);
            body_left_ -= skip;
            at += skip;
            continue;
        }
        const qsizetype had = head_.size();
        QByteArrayView bytes = fresh.sliced(at);
        if (had > 0) bytes = head_.append(bytes);
        const RequestHead head = readRequestHead(bytes);
        if (head.upgrade)
            return refuse(sameToken(tokenOf(head.target), token_) ? "400 Bad Request"
                                                                  : "403 Forbidden");
        if (!head.complete) {
            if (had + left > kMaxRequestBytes) return refuse(tooLarge);
            if (had == 0) head_ = fresh.sliced(at).toByteArray();
            return;
        }
        if (head.malformed) return refuse("400 Bad Request");
        if (head.size + head.contentLength > kMaxRequestBytes) return refuse(tooLarge);
        at += head.size - had;
        head_.clear();
        body_left_ = head.contentLength;
        if (head.chunked) {
            open_ended_ = true;
            open_count_ = head.size;
        }
    }
}

// The one answer this link gets. Nobody reads the link any more: the HTTP server's handler,
// connected after this one, is not called for this fragment nor any later one.
void RemoteLink::refuse(const QByteArray& status) {
    disconnect(this, &QIODevice::readyRead, nullptr, nullptr);
    readAll();
    write("HTTP/1.1 " + status + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    disconnectFromHost();
}

int LinkGate::openLinks() {
    std::erase_if(links_, [](const QPointer<RemoteLink>& l) { return !l || !l->isOpen(); });
    return static_cast<int>(links_.size());
}

int LinkGate::idleLinksOf(const QHostAddress& peer) {
    return static_cast<int>(std::count_if(links_.begin(), links_.end(), [&](const auto& l) {
        return l && l->isOpen() && !l->isStream() && l->peerAddress() == peer;
    }));
}

bool LinkGate::pushOutOldest(const QHostAddress* peer, bool busyToo) {
    RemoteLink* oldest = nullptr;
    for (const auto& l : links_) {
        if (!l || !l->isOpen() || l->isStream()) continue;
        if (peer && l->peerAddress() != *peer) continue;
        if (!busyToo && l->busy()) continue;
        if (!oldest || l->lastMoved() < oldest->lastMoved()) oldest = l;
    }
    if (!oldest) return false;
    oldest->abort();
    return true;
}

void LinkGate::incomingConnection(qintptr descriptor) {
    auto* link = new RemoteLink(token_, this);
    if (!link->setSocketDescriptor(descriptor)) {
        delete link;
        return;
    }
    const QHostAddress peer = link->peerAddress();
    openLinks();
    // Links of one address whose requests are not read yet (a browser opening several at once)
    // stay: the newcomer waits beside them rather than push them out unanswered.
    while (idleLinksOf(peer) >= kMaxLinksPerPeer && pushOutOldest(&peer, false)) {
    }
    while (openLinks() >= kMaxConnections &&
           (pushOutOldest(nullptr, false) || pushOutOldest(nullptr, true))) {
    }
    if (openLinks() >= kMaxConnections) {  // every link is a stream: no room
        link->abort();
        link->deleteLater();
        return;
    }
    links_.emplace_back(link);
    connect(link, &QAbstractSocket::disconnected, link, &QObject::deleteLater);
    addPendingConnection(link);
}

}  // namespace zk::remote
